// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/playlist/playlist_reader.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "playback/playlist/address.h"
#include "playback/playlist/asx_reader.h"
#include "playback/playlist/playlist_text.h"
#include "playback/playlist/remote_stream.h"
#include "support/text/ascii.h"

namespace tv {

namespace {

// The lines of the text one at a time; CRLF, LF and CR each end one.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  bool next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    const std::size_t end = std::min(text_.find_first_of("\r\n", pos_), text_.size());
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (end + 1 < text_.size() && text_[end] == '\r' && text_[end + 1] == '\n') ++pos_;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

std::string_view firstNonEmptyLine(std::string_view text) {
  Lines lines(text);
  for (std::string_view line; lines.next(line);)
    if (!trimAddress(line).empty()) return trimAddress(line);
  return {};
}

bool stopped(const Cancellation* cancel) { return cancel && cancel->cancelled(); }

void addEntry(Playlist& p, const BaseAddress& base, std::string_view ref) {
  if (p.entries.size() >= kMaxPlaylistEntries) return;
  if (std::optional<std::string> address = base.resolve(ref)) p.entries.push_back({{std::move(*address)}, false});
}

// M3U and M3U8: one address a line; "#" lines are comments or directives.
Playlist readM3u(std::string_view text, const BaseAddress& base, const Cancellation* cancel) {
  Playlist p;
  p.format = Playlist::Format::M3u;
  Lines lines(text);
  for (std::string_view raw; lines.next(raw) && !stopped(cancel);) {
    const std::string_view line = trimAddress(raw);
    if (startsWithNoCase(line, "#EXT-X-")) {
      // Segments of adaptive streaming, not entries to play one by one.
      return {Playlist::Format::NotAPlaylist, {}, PlaylistProblem::Hls};
    }
    if (line.empty() || line.front() == '#') continue;
    addEntry(p, base, line);
  }
  return p;
}

// PLS ("File3=...") and "[Reference]" ("Ref1=..."): numbered keys, played
// in the order of their numbers. Only the lowest numbers are held, as many
// as can be kept.
Playlist readNumbered(std::string_view text, const BaseAddress& base, std::string_view key, Playlist::Format format,
                      const Cancellation* cancel) {
  std::multimap<long, std::string_view> numbered;
  Lines lines(text);
  for (std::string_view raw; lines.next(raw) && !stopped(cancel);) {
    const std::string_view line = trimAddress(raw);
    if (!startsWithNoCase(line, key)) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view digits = trimAddress(line.substr(key.size(), eq - key.size()));
    if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), isDigit)) continue;
    const std::string_view value = trimAddress(line.substr(eq + 1));
    if (value.empty()) continue;
    numbered.emplace(std::stol(std::string(digits)), value);
    if (numbered.size() > kMaxPlaylistEntries) numbered.erase(std::prev(numbered.end()));
  }
  Playlist p;
  p.format = format;
  for (const auto& [n, ref] : numbered) addEntry(p, base, ref);
  return p;
}

PlaylistProblem markupProblem(const std::string& element) {
  if (element == "html") return PlaylistProblem::WebPage;
  if (element == "mpd") return PlaylistProblem::Dash;
  if (element == "smoothstreamingmedia") return PlaylistProblem::SmoothStreaming;
  if (element == "manifest") return PlaylistProblem::Hds;
  return PlaylistProblem::Unreadable;
}

}  // namespace

Playlist readPlaylist(std::string_view bytes, std::string_view address, const Cancellation* cancel) {
  const std::string text = playlistTextToUtf8(bytes);
  const std::string_view body = trimAddress(text);
  if (body.empty()) return {Playlist::Format::NotAPlaylist, {}, PlaylistProblem::Empty};

  if (body.front() == '<') {
    if (!isAsx(body)) return {Playlist::Format::NotAPlaylist, {}, markupProblem(firstElementName(body))};
    return {Playlist::Format::Asx, readAsxEntries(body, address, cancel)};
  }
  const BaseAddress base(address);
  const std::string_view first = firstNonEmptyLine(body);
  if (startsWithNoCase(first, "[playlist]")) return readNumbered(body, base, "file", Playlist::Format::Pls, cancel);
  if (startsWithNoCase(first, "[reference]"))
    return readNumbered(body, base, "ref", Playlist::Format::Reference, cancel);
  // An M3U needs no header, but then its first line must be an address of
  // its own: a document of plain words is not taken for a list of names.
  if (startsWithNoCase(first, "#EXTM3U") || (first.front() != '#' && !addressScheme(first).empty()))
    return readM3u(body, base, cancel);
  return {Playlist::Format::NotAPlaylist, {}, PlaylistProblem::Unreadable};
}

}  // namespace tv
