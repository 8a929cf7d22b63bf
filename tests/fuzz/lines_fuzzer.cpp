// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Feeds arbitrary list files through the decoder and the line splitter.
// Checks: every entry is valid UTF-8 and holds no line end; the number of
// entries is what counting the line ends of the raw bytes gives; and a list
// that already is UTF-8 keeps every byte but its line ends (and a leading BOM).
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "channels/channel_names.h"
#include "channels/decode.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Both encodings map CR and LF to themselves and never produce those bytes
// from anything else, so the raw bytes before the end marker tell the count:
// each CR ends a line, each LF not right after a CR ends one, and what follows
// the last line end is one more line unless it is empty (or the document is
// nothing but a byte order mark, which the decoder drops).
std::size_t referenceCount(std::string_view text) {
  std::size_t ends = 0;
  std::size_t tailStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char b = text[i];
    if (b == '\r' || (b == '\n' && (i == 0 || text[i - 1] != '\r'))) ++ends;
    if (b == '\r' || b == '\n') tailStart = i + 1;
  }
  const std::string_view tail = text.substr(tailStart);
  const bool tailIsLine = !tail.empty() && !(ends == 0 && tail == kBom);
  return ends + (tailIsLine ? 1 : 0);
}

std::string withoutLineEnds(std::string_view text) {
  std::string out;
  for (const char b : text)
    if (b != '\r' && b != '\n') out += b;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::atomic<bool> stop{false};
  const auto list = tv::ChannelNames::index(std::string(bytes), stop);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < list->size(); ++i) {
    names.push_back(list->at(i, std::string::npos));
    // A bounded read is the start of the whole name.
    if (!names.back().starts_with(list->at(i, 5))) std::abort();
  }

  std::string joined;
  for (const std::string& name : names) {
    if (!tv::isValidUtf8(name)) std::abort();
    if (name.find_first_of("\r\n") != std::string::npos) std::abort();
    joined += name;
  }

  const std::string_view text = bytes.substr(0, bytes.find('\x1A'));
  if (names.size() != referenceCount(text)) std::abort();

  if (tv::isValidUtf8(text)) {
    std::string_view body = text;
    if (body.starts_with(kBom)) body.remove_prefix(kBom.size());
    if (joined != withoutLineEnds(body)) std::abort();
  }
  return 0;
}
