// Making a stream address valid on the wire. Qt-free and libvlc-free, so the
// downloader can share it.
#pragma once

#include <string>

namespace tv {

// Percent-encodes the bytes a URL may not carry raw: space, control bytes
// (0x00-0x1F, 0x7F), '"', '<', '>', '\', '^', '`', '{', '|', '}' and every
// byte >= 0x80 (raw UTF-8 becomes its %XX bytes). Everything else is left as
// given, including '%' (an existing escape stays one), and the delimiters
// '/', '?', '#', ':', '@', '&', '=', '+', ';', ',', '[', ']'. A '#' or '?' in
// a channel name is therefore read as a fragment or query on the wire: the
// address is the user's or server's text and we do not guess its structure.
// Pure; never fails.
std::string wireUrl(const std::string& address);

}  // namespace tv
