// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/playlist/media_sniff.h"

#include <array>
#include <cstring>

namespace tv {

namespace {

using Verdict = MediaFormat::Verdict;

unsigned char at(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

bool isTs(std::string_view h, bool complete) {
  // A sync byte at the start of every 188-byte packet that we can see.
  if (h.empty() || at(h, 0) != 0x47) return false;
  std::size_t seen = 0;
  for (std::size_t i = 0; i < h.size(); i += 188, ++seen)
    if (at(h, i) != 0x47) return false;
  return seen >= 2 || complete;
}

bool isAsf(std::string_view h) {
  static constexpr unsigned char kHeader[] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                              0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
  return h.size() >= sizeof kHeader && std::memcmp(h.data(), kHeader, sizeof kHeader) == 0;
}

bool isMp4(std::string_view h) {
  if (h.size() < 8) return false;
  const std::string_view box = h.substr(4, 4);
  for (const std::string_view b : {"ftyp", "moov", "mdat", "free", "skip", "wide", "styp", "moof"})
    if (box == b) return true;
  return false;
}

bool isRiff(std::string_view h, std::string_view form) {
  return h.size() >= 12 && h.starts_with("RIFF") && h.substr(8, 4) == form;
}

// MPEG audio layer II or III, or AAC in ADTS: an 11- or 12-bit frame sync.
// Layer I is left out: its sync bytes FF FE/FF FF would also be a UTF-16 mark.
bool isMpegAudio(std::string_view h) {
  if (h.size() < 4 || at(h, 0) != 0xFF) return false;
  const unsigned char b = at(h, 1);
  if ((b & 0xF6) == 0xF0) return true;  // ADTS
  const unsigned version = (b >> 3) & 3, layer = (b >> 1) & 3;
  return (b & 0xE0) == 0xE0 && version != 1 && (layer == 1 || layer == 2) && (at(h, 2) >> 4) != 0x0F;
}

struct Signature {
  std::string_view name;
  std::string_view demux;
  std::string_view avformat;
  std::size_t need;  // bytes the test looks at
  bool (*test)(std::string_view head, bool complete);
};

// Tried in order; a row is only asked once `need` bytes are known (or the
// body is complete). Every signature here starts with a byte that none of the
// library's decompressing stream filters take (gzip 1F 8B, zlib 78, bzip2
// "BZh", xz FD 37), so nothing can wrap another document inside them.
const std::array kSignatures = {
    Signature{"MPEG-TS", "ts", {}, 2 * 188 + 1, [](std::string_view h, bool c) { return isTs(h, c); }},
    Signature{"ASF", "asf", {}, 16, [](std::string_view h, bool) { return isAsf(h); }},
    Signature{"MP4", "mp4", {}, 8, [](std::string_view h, bool) { return isMp4(h); }},
    Signature{"Matroska", "mkv", {}, 4, [](std::string_view h, bool) { return h.starts_with("\x1A\x45\xDF\xA3"); }},
    Signature{
        "Ogg", "ogg", {}, 5, [](std::string_view h, bool) { return h.starts_with(std::string_view("OggS\0", 5)); }},
    Signature{"AVI", "avi", {}, 12, [](std::string_view h, bool) { return isRiff(h, "AVI "); }},
    Signature{"WAV", "wav", {}, 12, [](std::string_view h, bool) { return isRiff(h, "WAVE"); }},
    Signature{"FLV", "avformat", "flv", 4, [](std::string_view h, bool) { return h.starts_with("FLV\x01"); }},
    Signature{"MPEG-PS",
              "ps",
              {},
              4,
              [](std::string_view h, bool) { return h.starts_with(std::string_view("\0\0\1\xBA", 4)); }},
    Signature{"MPEG audio", "es", {}, 4, [](std::string_view h, bool) { return isMpegAudio(h); }},
    // A station's MP3 or AAC often starts with an ID3 tag; the same reader skips it.
    Signature{"MPEG audio", "es", {}, 3, [](std::string_view h, bool) { return h.starts_with("ID3"); }},
};

// The HDS stream filter claims any body whose first 200 bytes, up to the
// first zero byte, contain "<manifest"; it must never see one.
bool hdsWouldClaim(std::string_view h) {
  std::string_view text = h.substr(0, 200);
  text = text.substr(0, text.find('\0'));
  return text.find("<manifest") != std::string_view::npos;
}

}  // namespace

MediaFormat sniffMedia(std::string_view head, bool complete) {
  const bool enough = complete || head.size() >= kSniffBytes;
  if (!enough && head.size() < 200) return {Verdict::NeedMore, {}, {}, {}};
  if (hdsWouldClaim(head)) return {Verdict::NotMedia, {}, {}, {}};
  for (const Signature& s : kSignatures) {
    if (head.size() < s.need && !complete) return {Verdict::NeedMore, {}, {}, {}};
    if (s.test(head, complete)) return {Verdict::Media, s.demux, s.avformat, s.name};
  }
  return {Verdict::NotMedia, {}, {}, {}};
}

}  // namespace tv
