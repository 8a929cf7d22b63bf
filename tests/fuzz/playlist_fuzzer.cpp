// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Feeds arbitrary documents through the playlist reader, the stream sniffer
// and the scheme rule, as a hostile server would. Checks: the entry limit
// holds; every entry of a playlist read from an http address is an absolute
// address (relative ones resolved); text given as UTF-16 comes out as valid
// UTF-8; every entry gets a route from the scheme rule, with words when it
// is refused; and a base moved in place by the input's first lines, taken as
// references, reads as each base resolved afresh against the one before.
// Run with a time-out and inputs up to the size cap: a reader that re-reads
// what came before at each step is a finding too.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "channels/decode.h"
#include "playback/playlist/address.h"
#include "playback/playlist/media_sniff.h"
#include "playback/playlist/playlist_reader.h"
#include "playback/playlist/playlist_text.h"
#include "playback/playlist/stream_scheme.h"

namespace {

// Resolving afresh costs the whole base at each step: only short chains.
void checkBaseMoves(std::string_view bytes) {
  tv::BaseAddress base("http://tv.example/tesmo/norvelasx/a%20b.asx?q#f");
  std::string expected = base.text();
  for (int i = 0; i < 32 && !bytes.empty() && expected.size() < 4096; ++i) {
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    const std::string_view reference = bytes.substr(0, end);
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
    base.moveTo(reference);
    expected = tv::resolveAddress(expected, reference);
    if (base.text() != expected) std::abort();
    if (base.resolve("x/../y") != tv::resolveAddress(expected, "x/../y")) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkBaseMoves(bytes.substr(0, 4096));

  tv::sniffMedia(bytes, true);
  tv::sniffMedia(bytes.substr(0, bytes.size() / 2), false);

  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    if (!tv::isValidUtf8(tv::playlistTextToUtf8(bytes))) std::abort();
  }

  const tv::Playlist playlist = tv::readPlaylist(bytes, "http://tv.example/tesmo/norvelasx/a%20b.asx");
  if (playlist.entries.size() > tv::kMaxPlaylistEntries) std::abort();
  if (playlist.format == tv::Playlist::Format::NotAPlaylist && !playlist.entries.empty()) std::abort();
  for (const tv::Playlist::Entry& entry : playlist.entries) {
    if (entry.refs.empty()) std::abort();
    for (const std::string& ref : entry.refs) {
      if (tv::addressScheme(ref).empty()) std::abort();
      const tv::StreamAddress vetted = tv::vetServerAddress(ref);
      // A refused address always names why, so the status can say it.
      if (vetted.route == tv::StreamRoute::Refused && vetted.refusal == tv::Refusal::None) std::abort();
    }
  }
  return 0;
}
