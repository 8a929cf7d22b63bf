// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Feeds arbitrary documents through the manifest readers, as a hostile
// server would: telling a manifest, the protection marks, an HLS master's
// variants, an MPD read into tracks and written out as HLS playlists, static
// and live, and a station's metadata block. Checks: the bounds on tracks,
// segments and titles hold, a title has no control characters, and a
// playlist written has one address line per segment and no tag but its own
// (a line break in an address would smuggle the server's own tags in). The
// same bytes are read as a segment index too, its pieces in order and each
// indexed file expanded by them within the bound.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "playback/playlist/manifest_sniff.h"
#include "playback/source/hls_variants.h"
#include "playback/source/mpd_reader.h"
#include "playback/source/radio_source.h"
#include "playback/source/sidx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const tv::ManifestKind kind = tv::sniffManifest(bytes);
  tv::manifestIsProtected(tv::ManifestKind::Hls, bytes);
  tv::manifestIsProtected(tv::ManifestKind::Dash, bytes);
  tv::manifestEntries(kind, bytes);
  tv::readHlsVariants(bytes);
  const std::string title = tv::stationTitle(bytes);
  if (title.size() > tv::kMaxStationTitle) std::abort();
  for (const char c : title)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();

  const auto pieces = tv::readSidx(bytes, 100, tv::kMaxDashSegments);
  if (pieces && (pieces->empty() || pieces->size() > tv::kMaxDashSegments)) std::abort();
  for (std::size_t i = 1; pieces && i < pieces->size(); ++i)
    if ((*pieces)[i].offset != (*pieces)[i - 1].offset + (*pieces)[i - 1].length) std::abort();

  for (const double now : {0.0, 1798239600.0}) {
    tv::DashPresentation p = tv::readMpd(bytes, "http://tv.example/a/b.mpd", now);
    // Every indexed file in pieces, as if its index had read so.
    const std::vector<tv::IndexedPiece> some =
        pieces ? *pieces : std::vector<tv::IndexedPiece>{{0, 10, 1.0}, {10, 10, 1.0}};
    for (tv::DashTrack& t : p.tracks)
      for (std::size_t i = t.segments.size(); i-- > 0;)
        if (t.segments[i].index) tv::expandIndexedSegment(t, i, some);
    if (p.tracks.size() > tv::kMaxDashTracks) std::abort();
    const std::string master = tv::dashMasterPlaylist(p, "http://made.invalid/track/");
    if (tv::readHlsVariants(master).size() > p.tracks.size()) std::abort();
    for (std::size_t i = 0; i < p.tracks.size(); ++i) {
      if (p.tracks[i].segments.size() > tv::kMaxDashSegments) std::abort();
      // One address line per segment, and only the tags written here.
      const std::string media = tv::dashMediaPlaylist(p, i);
      std::size_t addresses = 0;
      for (std::size_t at = 0; at < media.size();) {
        const std::size_t end = media.find('\n', at);
        const std::string_view line(media.data() + at, (end == std::string::npos ? media.size() : end) - at);
        at = end == std::string::npos ? media.size() : end + 1;
        if (line.empty()) std::abort();
        if (line.front() != '#') {
          ++addresses;
          continue;
        }
        bool ours = false;
        for (const char* tag :
             {"#EXTM3U", "#EXT-X-VERSION:", "#EXT-X-TARGETDURATION:", "#EXT-X-MEDIA-SEQUENCE:", "#EXT-X-PLAYLIST-TYPE:",
              "#EXT-X-MAP:", "#EXTINF:", "#EXT-X-BYTERANGE:", "#EXT-X-DISCONTINUITY", "#EXT-X-ENDLIST"})
          ours = ours || line.starts_with(tag);
        if (!ours) std::abort();
      }
      if (addresses != p.tracks[i].segments.size()) std::abort();
    }
  }
  return 0;
}
