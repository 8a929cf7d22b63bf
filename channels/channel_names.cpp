// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "channels/channel_names.h"

#include <algorithm>

#include "channels/lines.h"

namespace tv {

std::shared_ptr<const ChannelNames> ChannelNames::index(std::string fileBytes, const std::atomic<bool>& stop) {
  auto names = std::make_shared<ChannelNames>();
  fileBytes.resize(textBeforeEndMarker(fileBytes).size());
  names->bytes_ = std::move(fileBytes);
  const std::string_view text = names->bytes_;
  const DocumentEncoding decided = documentEncoding(text);
  names->encoding_ = decided.encoding;

  // Room for every mark there can be, reserved but untouched until used.
  names->marks_.reserve(text.size() / kLinesPerMark + text.size() / kBytesPerMark + 1);
  std::size_t start = decided.textStart, marked = start, line = 0;
  while (start < text.size()) {
    if (line % kLinesPerMark == 0 || start - marked >= kBytesPerMark) {
      names->marks_.push_back(Mark{line, start});
      marked = start;
      // A look at the flag now and then costs nothing beside the scan.
      if (names->marks_.size() % 4096 == 0 && stop.load(std::memory_order_relaxed)) return nullptr;
    }
    start = lineAt(text, start).next;
    ++line;
  }
  names->lines_ = line;
  return names;
}

std::string ChannelNames::at(std::size_t i, std::size_t maxBytes) const {
  const auto after =
      std::upper_bound(marks_.begin(), marks_.end(), i, [](std::size_t line, const Mark& m) { return line < m.line; });
  const Mark& mark = *(after - 1);
  const std::string_view text = bytes_;
  std::size_t start = static_cast<std::size_t>(mark.offset);
  for (std::size_t n = static_cast<std::size_t>(mark.line); n < i; ++n) start = lineAt(text, start).next;
  // Only as much of a long line as is asked for is looked at.
  const std::string_view head = text.substr(start, maxBytes);
  const std::string_view name = head.substr(0, lineAt(head, 0).end);
  if (encoding_ == ListEncoding::Utf8) return std::string(name);
  std::string out;
  appendCodePage874(name, out);
  if (out.size() > maxBytes) out.resize(maxBytes);
  return out;
}

}  // namespace tv
