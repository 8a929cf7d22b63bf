// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Making a stream address valid on the wire. Qt-free and libvlc-free, so the
// downloader can share it.
#pragma once

#include <string>
#include <string_view>

namespace tv {

// Percent-encodes the bytes a URL may not carry raw: space, control bytes
// (0x00-0x1F, 0x7F), '"', '<', '>', '\', '^', '`', '{', '|', '}', every byte
// >= 0x80 (raw UTF-8 becomes its %XX bytes), and a '%' that does not start an
// escape (two hex digits): "100%" becomes "100%25", "a%20b" stays. Everything
// else is left as given, including the delimiters '/', '?', '#', ':', '@',
// '&', '=', '+', ';', ',', '[', ']': the address is the user's or server's
// text and we do not guess its structure. Pure; never fails.
std::string wireUrl(const std::string& address);

// A name that goes into an address's path, there to stay: '?' and '#', which
// would start the query or the fragment, become %3F and %23. Everything else
// is kept for wireUrl: '/' and dot segments stay (the name only ever extends
// the path of the server that sent it), and so do escapes the name holds.
std::string nameInPath(std::string_view name);

}  // namespace tv
