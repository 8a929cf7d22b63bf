// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/source/hls_variants.h"

#include <charconv>

namespace tv {

namespace {

// The value of NAME in an attribute list, quotes kept out; empty if absent.
std::string_view attribute(std::string_view list, std::string_view name) {
  std::size_t i = 0;
  while (i < list.size()) {
    const std::size_t eq = list.find('=', i);
    if (eq == std::string_view::npos) return {};
    const std::string_view key = list.substr(i, eq - i);
    std::size_t next;
    std::string_view value;
    // A quoted value may hold commas, as in CODECS="avc1,mp4a", so the next comma is looked for
    // only after the closing quote.
    if (eq + 1 < list.size() && list[eq + 1] == '"') {
      const std::size_t close = list.find('"', eq + 2);
      if (close == std::string_view::npos) return {};
      value = list.substr(eq + 2, close - eq - 2);
      next = list.find(',', close);
    } else {
      next = list.find(',', eq);
      value = list.substr(eq + 1, (next == std::string_view::npos ? list.size() : next) - eq - 1);
    }
    if (key == name) return value;
    if (next == std::string_view::npos) return {};
    i = next + 1;
  }
  return {};
}

template <typename T>
T number(std::string_view s) {
  T value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be a positive number: "1080p", "-5" and an overflowing value all give 0.
  return ec == std::errc() && end == s.data() + s.size() && value > 0 ? value : T{0};
}

}  // namespace

std::vector<Variant> readHlsVariants(std::string_view text) {
  // The mark would otherwise hide a tag on the first line.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<Variant> out;
  bool pending = false;
  Variant current;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a line feed still counts.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    constexpr std::string_view kTag = "#EXT-X-STREAM-INF:";
    if (line.starts_with(kTag)) {
      const std::string_view attrs = line.substr(kTag.size());
      const std::string_view resolution = attribute(attrs, "RESOLUTION");
      const std::size_t x = resolution.find('x');
      // "1920x1080" gives 1080. A second tag before any address overwrites the first, so the list
      // grows by addresses, not by tags.
      current = {x == std::string_view::npos ? 0 : number<int>(resolution.substr(x + 1)),
                 number<std::int64_t>(attribute(attrs, "BANDWIDTH"))};
      pending = true;
    } else if (pending && !line.empty() && line.front() != '#') {
      // Blank lines and other tags between the tag and its address leave it pending; an address
      // with no tag before it adds nothing. This keeps an entry's place in the list equal to its
      // place among the addressed variants.
      out.push_back(current);
      pending = false;
    }
  }
  return out;
}

}  // namespace tv
