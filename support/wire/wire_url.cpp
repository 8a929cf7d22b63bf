#include "support/wire/wire_url.h"

#include <string_view>

namespace tv {

namespace {

bool mustEncode(unsigned char c) {
  if (c <= 0x20 || c >= 0x7F) return true;  // space, controls, DEL, non-ASCII
  constexpr std::string_view kUnsafe = "\"<>\\^`{|}";
  return kUnsafe.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string wireUrl(const std::string& address) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(address.size());
  for (char ch : address) {
    const auto c = static_cast<unsigned char>(ch);
    if (mustEncode(c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace tv
