// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// A DASH manifest (MPD) read into tracks of segment addresses, and written
// out as HLS playlists, so that the one segment reader plays both (and every
// address still goes through the vetted opener). Static and dynamic MPDs;
// SegmentTemplate with $Number$ or $Time$ and SegmentTimeline, SegmentList,
// SegmentBase (the whole file as one segment); BaseURL at each level; the
// live edge from availabilityStartTime. Qt-free; pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct DashSegment {
  std::string address;
  double seconds = 0;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> range;  // first byte, length
};

struct DashTrack {
  bool video = false;  // else audio
  int height = 0;
  std::int64_t bandwidth = 0;
  std::string language;
  std::string init;  // the initialisation segment's address, empty when none
  std::optional<std::pair<std::uint64_t, std::uint64_t>> initRange;
  std::uint64_t firstNumber = 0;  // the first segment's sequence number
  std::vector<DashSegment> segments;
};

struct DashPresentation {
  bool dynamic = false;
  double updateSeconds = 0;  // minimumUpdatePeriod; 0 when not given
  std::string location;      // where to fetch it again, when it says
  std::vector<DashTrack> tracks;
  std::string problem;  // why nothing can be played, when empty tracks
};

// Bounds on what one MPD may make us hold.
inline constexpr std::size_t kMaxDashSegments = 2000;  // per track
inline constexpr int kMaxDashDepth = 32;               // nested elements

// `address` is where the MPD came from (for relative BaseURLs); `now` is the
// wall clock in seconds since 1970, for the live edge of a dynamic MPD.
DashPresentation readMpd(std::string_view text, std::string_view address, double now);

// The master playlist: one variant per video track (its height and
// bandwidth), the audio tracks as one group of renditions. Track `i` is named
// `trackPrefix` + i + ".m3u8".
std::string dashMasterPlaylist(const DashPresentation& p, std::string_view trackPrefix);
// Track `i` as a media playlist: its init map, its segments, and the end
// when the presentation is static.
std::string dashMediaPlaylist(const DashPresentation& p, std::size_t track);

}  // namespace tv
