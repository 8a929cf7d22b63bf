#include "channels/lines.h"

namespace tv {

std::string_view textBeforeEndMarker(std::string_view bytes) {
  // Sequential text input on the platform the lists were made for stopped at
  // a Ctrl-Z (the DOS end-of-file convention); lists written there may carry
  // one, with padding or junk behind it.
  return bytes.substr(0, bytes.find('\x1A'));
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  // Channel names are short; one line in 16 bytes keeps reallocations rare
  // without reserving much for a file of long lines.
  lines.reserve(text.size() / 16 + 1);
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* start = begin;
  for (const char* p = begin; p != end; ++p) {
    const char b = *p;
    if (b != '\r' && b != '\n') continue;
    lines.emplace_back(start, static_cast<std::size_t>(p - start));
    if (b == '\r' && p + 1 != end && p[1] == '\n') ++p;
    start = p + 1;
  }
  if (start != end) lines.emplace_back(start, static_cast<std::size_t>(end - start));
  return lines;
}

}  // namespace tv
