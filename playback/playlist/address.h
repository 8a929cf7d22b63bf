// Reading and resolving stream addresses (RFC 3986 references), as playlists
// give them. Qt-free; pure; never fails.
#pragma once

#include <string>
#include <string_view>

namespace tv {

// The address without the spaces, tabs and line ends around it.
std::string_view trimAddress(std::string_view address);

// The scheme of an absolute address, in lower case ("http" for
// "HTTP://h/x"); empty for a relative reference ("a/b.wmv", "/x", "//h/x").
std::string addressScheme(std::string_view address);

// `reference` resolved against `base` by the rules of RFC 3986 section 5.2
// (an absolute reference stays as it is, dot segments are removed). A base
// without a scheme leaves the reference unchanged.
std::string resolveAddress(std::string_view base, std::string_view reference);

}  // namespace tv
