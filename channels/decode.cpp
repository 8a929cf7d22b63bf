#include "channels/decode.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

namespace tv {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool isContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// Without a code page converter (a C library built without its gconv modules)
// the ASCII bytes still read as themselves and only the others are lost.
std::string asciiOnly(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    if (static_cast<std::uint8_t>(c) < 0x80)
      out += c;
    else
      out += kReplacement;
  }
  return out;
}

std::string cp874ToUtf8(std::string_view bytes) {
  iconv_t cd = iconv_open("UTF-8", "CP874");
  if (cd == reinterpret_cast<iconv_t>(-1)) return asciiOnly(bytes);

  // Every windows-874 character, and U+FFFD, takes at most three bytes in UTF-8.
  std::string out(bytes.size() * 3, '\0');
  // iconv's interface is not const-correct; it only reads the input.
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* put = out.data();
  std::size_t outLeft = out.size();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &put, &outLeft) != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {  // only if a character ever took more than three bytes
      const std::size_t used = static_cast<std::size_t>(put - out.data());
      out.resize(out.size() * 2 + 16);
      put = out.data() + used;
      outLeft = out.size() - used;
      continue;
    }
    // EILSEQ (or EINVAL): the byte at `in` is unassigned in the code page.
    // Room is left: each input byte so far took at most three output bytes.
    kReplacement.copy(put, kReplacement.size());
    put += kReplacement.size();
    outLeft -= kReplacement.size();
    ++in;
    --inLeft;
  }
  out.resize(static_cast<std::size_t>(put - out.data()));
  iconv_close(cd);
  return out;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p != end) {
    const std::uint8_t b = *p;
    if (b < 0x80) {
      ++p;
      continue;
    }
    int tail;
    // The allowed range of the second byte excludes overlong forms (E0, F0),
    // surrogates (ED) and code points above U+10FFFF (F4).
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      tail = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      tail = 2;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      tail = 3;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      return false;  // a stray continuation byte, C0, C1 or F5..FF
    }
    if (end - p <= tail) return false;
    if (p[1] < lo || p[1] > hi) return false;
    for (int i = 2; i <= tail; ++i)
      if (!isContinuation(p[i])) return false;
    p += tail + 1;
  }
  return true;
}

std::string documentToUtf8(std::string_view document) {
  if (isValidUtf8(document)) {
    if (document.starts_with(kBom)) document.remove_prefix(kBom.size());
    return std::string(document);
  }
  return cp874ToUtf8(document);
}

}  // namespace tv
