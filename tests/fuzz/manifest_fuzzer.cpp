// Feeds arbitrary documents through the manifest readers, as a hostile
// server would: telling a manifest, the protection marks, an HLS master's
// variants, and an MPD read into tracks and written out as HLS playlists,
// static and live. Checks: the bounds on tracks and segments hold, and the
// playlists written never carry a line break inside an address (which would
// smuggle a tag of the server's own into them).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "playback/playlist/manifest_sniff.h"
#include "playback/source/hls_variants.h"
#include "playback/source/mpd_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const tv::ManifestKind kind = tv::sniffManifest(bytes);
  tv::manifestIsProtected(tv::ManifestKind::Hls, bytes);
  tv::manifestIsProtected(tv::ManifestKind::Dash, bytes);
  tv::manifestEntries(kind, bytes);
  tv::readHlsVariants(bytes);

  for (const double now : {0.0, 1798239600.0}) {
    const tv::DashPresentation p = tv::readMpd(bytes, "http://tv.example/a/b.mpd", now);
    if (p.tracks.size() > 64) std::abort();
    const std::string master = tv::dashMasterPlaylist(p, "http://made.invalid/track/");
    if (tv::readHlsVariants(master).size() > p.tracks.size()) std::abort();
    for (std::size_t i = 0; i < p.tracks.size(); ++i) {
      if (p.tracks[i].segments.size() > tv::kMaxDashSegments) std::abort();
      for (const tv::DashSegment& s : p.tracks[i].segments)
        if (s.address.find_first_of("\r\n") != std::string::npos &&
            tv::dashMediaPlaylist(p, i).find(s.address) != std::string::npos)
          std::abort();
    }
  }
  return 0;
}
