// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/playlist/manifest_sniff.h"

#include <algorithm>

#include "support/text/ascii.h"

namespace tv {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view skipBlank(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  return s;
}

// The first element's name, past "<?...?>", "<!--...-->" and "<!...>".
std::string_view rootElement(std::string_view s) {
  for (int guard = 0; guard < 64; ++guard) {
    s = skipBlank(s);
    if (!s.starts_with('<')) return {};
    std::string_view end = "?>";
    if (s.starts_with("<!--"))
      end = "-->";
    else if (s.starts_with("<!"))
      end = ">";
    else if (!s.starts_with("<?")) {
      s.remove_prefix(1);
      const auto stop = std::find_if(s.begin(), s.end(), [](char c) { return isBlank(c) || c == '>' || c == '/'; });
      return s.substr(0, static_cast<std::size_t>(stop - s.begin()));
    }
    const std::size_t at = s.find(end);
    if (at == std::string_view::npos) return {};
    s.remove_prefix(at + end.size());
  }
  return {};
}

// The value of ATTR= in an attribute list "A=B,C="D,E"", quotes removed.
std::string_view attribute(std::string_view list, std::string_view name) {
  std::size_t i = 0;
  while (i < list.size()) {
    const std::size_t eq = list.find('=', i);
    if (eq == std::string_view::npos) return {};
    const std::string_view key = skipBlank(list.substr(i, eq - i));
    std::size_t end;
    std::string_view value;
    if (eq + 1 < list.size() && list[eq + 1] == '"') {
      const std::size_t close = list.find('"', eq + 2);
      end = close == std::string_view::npos ? list.size() : close + 1;
      value = list.substr(eq + 2, (close == std::string_view::npos ? list.size() : close) - eq - 2);
    } else {
      end = std::min(list.find(',', eq), list.size());
      value = list.substr(eq + 1, end - eq - 1);
    }
    if (equalNoCase(key, name)) return value;
    i = list.find(',', end);
    if (i == std::string_view::npos) return {};
    ++i;
  }
  return {};
}

bool hlsKeyIsProtected(std::string_view attributes) {
  const std::string_view method = attribute(attributes, "METHOD");
  if (equalNoCase(method, "NONE")) return false;
  if (!equalNoCase(method, "AES-128")) return true;  // SAMPLE-AES, SAMPLE-AES-CTR and anything new
  const std::string_view format = attribute(attributes, "KEYFORMAT");
  return !format.empty() && !equalNoCase(format, "identity");
}

}  // namespace

ManifestKind sniffManifest(std::string_view head) {
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  head = skipBlank(head);
  if (head.starts_with("#EXTM3U")) {
    // A plain M3U playlist starts the same; only HLS has the EXT-X- tags.
    return head.find("#EXT-X-") != std::string_view::npos ? ManifestKind::Hls : ManifestKind::None;
  }
  const std::string_view root = rootElement(head);
  const std::size_t colon = root.find(':');  // a namespace prefix: <dash:MPD>
  const std::string_view local = colon == std::string_view::npos ? root : root.substr(colon + 1);
  return local == "MPD" ? ManifestKind::Dash : ManifestKind::None;
}

bool manifestIsProtected(ManifestKind kind, std::string_view text) {
  if (kind == ManifestKind::Dash) {
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
      std::string_view name = text.substr(at + 1, 64);
      const std::size_t colon = name.find(':');
      if (colon != std::string_view::npos && colon < name.find_first_of(" \t\r\n>/")) name.remove_prefix(colon + 1);
      if (startsWithNoCase(name, "ContentProtection")) return true;
    }
    return false;
  }
  if (kind != ManifestKind::Hls) return false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    for (const std::string_view tag : {"#EXT-X-KEY:", "#EXT-X-SESSION-KEY:"})
      if (line.starts_with(tag) && hlsKeyIsProtected(line.substr(tag.size()))) return true;
    start = end + 1;
  }
  return false;
}

std::size_t manifestEntries(ManifestKind kind, std::string_view text) {
  std::size_t count = 0;
  if (kind == ManifestKind::Dash) return static_cast<std::size_t>(std::count(text.begin(), text.end(), '<'));
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = skipBlank(text.substr(start, end - start));
    if (!line.empty() && line.front() != '#') ++count;
    start = end + 1;
  }
  return count;
}

}  // namespace tv
