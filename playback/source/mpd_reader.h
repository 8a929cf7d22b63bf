// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// A DASH manifest (MPD) read into tracks of segment addresses, and written
// out as HLS playlists, so that the one segment reader plays both (and every
// address still goes through the vetted opener). Static and dynamic MPDs;
// SegmentTemplate with $Number$ or $Time$ and SegmentTimeline (times counted
// from presentationTimeOffset), SegmentList, SegmentBase (the whole file,
// until its index is read: then the pieces it lists); BaseURL at each level;
// every period of a static MPD one after the other; the live edge from
// availabilityStartTime. Qt-free; pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "playback/source/sidx_reader.h"

namespace tv {

using DashRange = std::pair<std::uint64_t, std::uint64_t>;  // first byte, length

struct DashSegment {
  std::string address;
  double seconds = 0;
  std::optional<DashRange> range;
  bool discontinuity = false;  // a later period begins here
  std::string map;             // an init map that applies from here on, when another one does
  std::optional<DashRange> mapRange;
  // SegmentBase: the file's index lies here; until it is read the whole file
  // is the segment, and mapRange is its init (what precedes the index).
  std::optional<DashRange> index;
};

struct DashTrack {
  bool video = false;  // else audio
  int height = 0;
  std::int64_t bandwidth = 0;
  std::string language;
  std::string init;  // the initialisation segment's address, empty when none
  std::optional<DashRange> initRange;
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
inline constexpr std::size_t kMaxDashTracks = 64;
inline constexpr int kMaxDashDepth = 32;             // nested elements
inline constexpr std::size_t kMaxDashPeriods = 100;  // of a static MPD, played in turn

// `address` is where the MPD came from (for relative BaseURLs); `now` is the
// wall clock in seconds since 1970, for the live edge of a dynamic MPD.
DashPresentation readMpd(std::string_view text, std::string_view address, double now);

// The master playlist: one variant per video track (its height and
// bandwidth), the audio tracks as one group of renditions. Track `i` is named
// `trackPrefix` + i + ".m3u8".
std::string dashMasterPlaylist(const DashPresentation& p, std::string_view trackPrefix);
// Replaces the indexed segment `at` of `track` by the pieces its index
// lists, each a byte range of the file, with the file's init map first.
void expandIndexedSegment(DashTrack& track, std::size_t at, const std::vector<IndexedPiece>& pieces);

// Track `i` as a media playlist: its init map, its segments, and the end
// when the presentation is static.
std::string dashMediaPlaylist(const DashPresentation& p, std::size_t track);

}  // namespace tv
