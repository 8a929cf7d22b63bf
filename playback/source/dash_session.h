// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// A DASH channel for the HLS segment reader: the MPD is read into HLS
// playlists (mpd_reader.h), served from memory under an address of our own,
// and a dynamic MPD is fetched again (through the vetted opener, at its
// Location when it names one) as its minimumUpdatePeriod asks, no more often
// than the reload bound. A file named by SegmentBase has its index read once
// (a range of it, through the same opener), and is then fetched in the
// pieces it lists. Threads: the reading thread only.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "playback/session/causes.h"
#include "playback/source/mpd_reader.h"

namespace tv {

class VettedIo;

class DashSession {
 public:
  // Under this prefix the made playlists are served; it is never fetched.
  static constexpr std::string_view kPrefix = "http://dash.telvane.invalid/";

  DashSession(VettedIo& io, std::string address, std::string text);

  // The master playlist, or the failure that leaves nothing to play.
  std::optional<std::string> master(Failure& failure);
  // A track's media playlist, made afresh for the wall clock now.
  std::optional<std::string> serve(const std::string& address);

 private:
  void refreshIfDue();
  // The track's indexed files in pieces, each index fetched once.
  void expandIndexes(DashTrack& track);
  // Indexes fetched at most: a file past them plays whole.
  static constexpr std::size_t kMaxIndexes = 2 * kMaxDashPeriods;

  VettedIo& io_;
  std::string address_;
  std::string text_;
  DashPresentation presentation_;
  std::chrono::steady_clock::time_point fetched_;
  // By file and index range; null for an index that could not be read (the file plays whole).
  std::map<std::string, std::optional<std::vector<IndexedPiece>>> indexes_;
};

}  // namespace tv
