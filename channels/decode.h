// Turns a channel list document into UTF-8 text.
#pragma once

#include <string>
#include <string_view>

namespace tv {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no
// sequence cut short.
bool isValidUtf8(std::string_view bytes);

// Decides once for the whole document: valid UTF-8 is UTF-8 (a leading byte
// order mark EF BB BF is dropped); anything else is the Thai code page
// windows-874 (TIS-620 with its extensions), decoded through the C library's
// iconv. A byte that has no character in that code page becomes U+FFFD, so
// every line survives whatever the bytes are. The result is UTF-8.
std::string documentToUtf8(std::string_view document);

}  // namespace tv
