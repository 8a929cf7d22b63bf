// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/playlist/stream_scheme.h"

#include <array>

#include "playback/playlist/address.h"

namespace tv {

namespace {

struct SchemeRow {
  std::string_view scheme;
  StreamRoute route;
  Refusal refusal;
  std::string_view openAs = {};  // the scheme handed on, when it differs
  std::string_view demux = {};   // the only demultiplexer the player may use
};

// The only schemes a server may use, and the refused ones that deserve their
// own words; anything not listed is Refusal::NotAStream. mms:// is opened as
// mmst://: the player's plain mms input first tries MMS over UDP, which opens
// a receive port, and then MMS over HTTP, whose redirects the player follows
// to any scheme (a 302 to file:// opens the file; measured with strace). In
// this libvlc build rtsp:// reaches only the SAT>IP and RealRTSP inputs,
// which bind RTP ports on every interface.
constexpr std::array kSchemes = {
    SchemeRow{"http", StreamRoute::Fetch, Refusal::None},
    SchemeRow{"https", StreamRoute::Fetch, Refusal::None},
    SchemeRow{"mms", StreamRoute::Player, Refusal::None, "mmst", "asf"},
    SchemeRow{"mmst", StreamRoute::Player, Refusal::None, {}, "asf"},
    SchemeRow{"mmsh", StreamRoute::Refused, Refusal::Unchecked},
    SchemeRow{"file", StreamRoute::Refused, Refusal::LocalFile},
    SchemeRow{"fd", StreamRoute::Refused, Refusal::LocalFile},
    SchemeRow{"dir", StreamRoute::Refused, Refusal::LocalFile},
    SchemeRow{"directory", StreamRoute::Refused, Refusal::LocalFile},
    SchemeRow{"v4l", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"v4l2", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"alsa", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"pulse", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"oss", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"jack", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"dvb", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"dvb-t", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"dvb-c", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"dvb-s", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"atsc", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"dtv", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"dshow", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"screen", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"cdda", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"dvd", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"dvdnav", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"dvdread", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"vcd", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"bluray", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"dc1394", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"dv", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"raw1394", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"linsys-sdi", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"linsys-hdsdi", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"decklink", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"shm", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"mtp", StreamRoute::Refused, Refusal::Device},
    SchemeRow{"udp", StreamRoute::Refused, Refusal::ListeningPort},
    SchemeRow{"udplite", StreamRoute::Refused, Refusal::ListeningPort},
    SchemeRow{"rtp", StreamRoute::Refused, Refusal::ListeningPort},
    SchemeRow{"rtptcp", StreamRoute::Refused, Refusal::ListeningPort},
    SchemeRow{"dccp", StreamRoute::Refused, Refusal::ListeningPort},
    SchemeRow{"sdp", StreamRoute::Refused, Refusal::ListeningPort},
    SchemeRow{"rist", StreamRoute::Refused, Refusal::ListeningPort},
    SchemeRow{"srt", StreamRoute::Refused, Refusal::ListeningPort},
    SchemeRow{"mmsu", StreamRoute::Refused, Refusal::ListeningPort},
    SchemeRow{"rtsp", StreamRoute::Refused, Refusal::ListeningPort},
    SchemeRow{"satip", StreamRoute::Refused, Refusal::ListeningPort},
    SchemeRow{"vlc", StreamRoute::Refused, Refusal::PlayerCommand},
    SchemeRow{"imem", StreamRoute::Refused, Refusal::PlayerCommand},
    SchemeRow{"concat", StreamRoute::Refused, Refusal::PlayerCommand},
    SchemeRow{"lua", StreamRoute::Refused, Refusal::PlayerCommand},
};

}  // namespace

StreamAddress vetServerAddress(std::string_view given) {
  const std::string_view address = trimAddress(given);
  const std::string scheme = addressScheme(address);
  StreamAddress out{StreamRoute::Refused, Refusal::NotAStream, std::string(address)};
  // A one-letter scheme is a drive letter ("C:\clips\a.wmv").
  if (scheme.size() == 1) out.refusal = Refusal::LocalFile;
  for (const SchemeRow& row : kSchemes) {
    if (row.scheme != scheme) continue;
    out.route = row.route;
    out.refusal = row.refusal;
    out.demux = row.demux;
    if (!row.openAs.empty()) out.address = std::string(row.openAs) + std::string(address.substr(scheme.size()));
    break;
  }
  return out;
}

StreamAddress routeTypedAddress(std::string_view given) {
  const std::string scheme = addressScheme(trimAddress(given));
  for (const std::string_view remote : {"http", "https", "mms", "mmst", "mmsh"})
    if (scheme == remote) return vetServerAddress(given);
  return {StreamRoute::Player, Refusal::None, std::string(given)};
}

}  // namespace tv
