#include "playback/playlist/playlist_reader.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "playback/playlist/address.h"
#include "playback/playlist/asx_reader.h"
#include "playback/playlist/playlist_text.h"

namespace tv {

namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// The lines of the text; CRLF, LF and CR each end one.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string_view firstNonEmptyLine(const std::vector<std::string_view>& lines) {
  for (const std::string_view line : lines)
    if (!trimAddress(line).empty()) return trimAddress(line);
  return {};
}

void addEntry(Playlist& p, std::string_view address, std::string_view ref) {
  if (p.entries.size() < kMaxPlaylistEntries) p.entries.push_back({{resolveAddress(address, ref)}, false});
}

// M3U and M3U8: one address a line; "#" lines are comments or directives.
Playlist readM3u(const std::vector<std::string_view>& lines, std::string_view address) {
  Playlist p;
  p.format = Playlist::Format::M3u;
  for (const std::string_view raw : lines) {
    const std::string_view line = trimAddress(raw);
    if (startsWithNoCase(line, "#EXT-X-")) {
      // Segments of adaptive streaming, not entries to play one by one.
      return {Playlist::Format::NotAPlaylist, {}, "an HLS stream, which this player does not play"};
    }
    if (line.empty() || line.front() == '#') continue;
    addEntry(p, address, line);
  }
  return p;
}

// PLS ("File3=...") and "[Reference]" ("Ref1=..."): numbered keys, played
// in the order of their numbers.
Playlist readNumbered(const std::vector<std::string_view>& lines, std::string_view address, std::string_view key,
                      Playlist::Format format) {
  std::multimap<long, std::string_view> numbered;
  for (const std::string_view raw : lines) {
    const std::string_view line = trimAddress(raw);
    if (!startsWithNoCase(line, key)) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view digits = trimAddress(line.substr(key.size(), eq - key.size()));
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      continue;
    const std::string_view value = trimAddress(line.substr(eq + 1));
    if (!value.empty()) numbered.emplace(std::stol(std::string(digits)), value);
  }
  Playlist p;
  p.format = format;
  for (const auto& [n, ref] : numbered) addEntry(p, address, ref);
  return p;
}

std::string markupProblem(const std::string& element) {
  if (element == "html") return "a web page, not a stream";
  if (element == "mpd") return "a DASH stream, which this player does not play";
  if (element == "smoothstreamingmedia") return "a Smooth Streaming stream, which this player does not play";
  if (element == "manifest") return "an HDS stream, which this player does not play";
  return "a document that is neither a stream nor a playlist this player can read";
}

}  // namespace

Playlist readPlaylist(std::string_view bytes, std::string_view address) {
  const std::string text = playlistTextToUtf8(bytes);
  const std::string_view body = trimAddress(text);
  if (body.empty()) return {Playlist::Format::NotAPlaylist, {}, "an empty document, not a stream"};

  if (body.front() == '<') {
    if (!isAsx(body)) return {Playlist::Format::NotAPlaylist, {}, markupProblem(firstElementName(body))};
    return {Playlist::Format::Asx, readAsxEntries(body, address), {}};
  }
  const std::vector<std::string_view> lines = linesOf(body);
  const std::string_view first = firstNonEmptyLine(lines);
  if (startsWithNoCase(first, "[playlist]")) return readNumbered(lines, address, "file", Playlist::Format::Pls);
  if (startsWithNoCase(first, "[reference]")) return readNumbered(lines, address, "ref", Playlist::Format::Reference);
  // An M3U needs no header, but then its first line must be an address of
  // its own: a document of plain words is not taken for a list of names.
  if (startsWithNoCase(first, "#EXTM3U") || (first.front() != '#' && !addressScheme(first).empty()))
    return readM3u(lines, address);
  return {
      Playlist::Format::NotAPlaylist, {}, "a document that is neither a stream nor a playlist this player can read"};
}

}  // namespace tv
