// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/source/dash_session.h"

#include <charconv>

#include "playback/source/source_bounds.h"
#include "playback/source/vetted_io.h"

namespace tv {

namespace {

// Presents a DASH manifest as HLS playlists made on request. The master step parses the stored
// text and lists its tracks; serving a track's address first refreshes that text when due, then
// parses it anew and writes one track's segments out. The refresh reads the update period and
// Location of the previous parse, so it must run before the parse that replaces them. Manifest
// times are held against the system clock, while refreshes are paced by the steady clock, which
// clock changes do not touch.
double wallClock() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

DashSession::DashSession(VettedIo& io, std::string address, std::string text)
    : io_(io), address_(std::move(address)), text_(std::move(text)), fetched_(std::chrono::steady_clock::now()) {}

void DashSession::expandIndexes(DashTrack& track) {
  // Goes backwards, since one segment may become many and only those after it move; s must not be
  // used once its segment is expanded.
  for (std::size_t i = track.segments.size(); i-- > 0;) {
    const DashSegment& s = track.segments[i];
    if (!s.index) continue;
    const std::string key = std::to_string(s.index->first) + "+" + std::to_string(s.index->second) + "@" + s.address;
    auto it = indexes_.find(key);
    if (it == indexes_.end()) {
      if (indexes_.size() >= kMaxIndexes) continue;  // the rest play whole
      std::optional<std::vector<IndexedPiece>> pieces;
      if (const std::optional<std::string> bytes = io_.fetchRange(s.address, s.index->first, s.index->second))
        pieces = readSidx(*bytes, s.index->first, kMaxDashSegments);
      // A failed read is stored as null too, so it is not fetched again at each reload.
      it = indexes_.emplace(key, std::move(pieces)).first;
    }
    if (it->second) expandIndexedSegment(track, i, *it->second);
  }
}

std::optional<std::string> DashSession::master(Failure& failure) {
  presentation_ = readMpd(text_, address_, wallClock());
  if (presentation_.tracks.empty()) {
    failure = {Cause::BadPlaylist};
    return std::nullopt;
  }
  return dashMasterPlaylist(presentation_, std::string(kPrefix) + "track/");
}

void DashSession::refreshIfDue() {
  if (!presentation_.dynamic) return;
  const auto every = std::max<std::chrono::steady_clock::duration>(
      kSourceBounds.reload, std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(presentation_.updateSeconds)));
  if (std::chrono::steady_clock::now() - fetched_ < every) return;
  // Stamped before the fetch, so a failure also waits a full interval before the next try.
  fetched_ = std::chrono::steady_clock::now();
  const std::string from = presentation_.location.empty() ? address_ : presentation_.location;
  // A failed refresh keeps the last MPD: the window it describes still moves with the clock.
  if (std::optional<std::string> text = io_.fetchManifest(from, ManifestKind::Dash)) {
    text_ = std::move(*text);
    address_ = from;
  }
}

std::optional<std::string> DashSession::serve(const std::string& address) {
  const std::string_view rest = std::string_view(address).substr(std::min(address.size(), kPrefix.size()));
  constexpr std::string_view kTrack = "track/";
  if (!rest.starts_with(kTrack)) return std::nullopt;
  std::size_t track = 0;
  const std::string_view digits = rest.substr(kTrack.size());
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), track);
  // Accepts "track/3.m3u8" as track 3 and refuses "track/3" or a number that overflows.
  if (ec != std::errc() || std::string_view(end) != ".m3u8") return std::nullopt;
  refreshIfDue();
  presentation_ = readMpd(text_, address_, wallClock());
  if (track >= presentation_.tracks.size()) return std::nullopt;
  expandIndexes(presentation_.tracks[track]);
  return dashMediaPlaylist(presentation_, track);
}

}  // namespace tv
