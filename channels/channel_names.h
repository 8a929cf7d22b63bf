// A channel list file's bytes as the channel panel's entries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The text before an end-of-file marker, decoded as one document
// (documentToUtf8), split by the line rule (splitLines): one UTF-8 name per
// line, in file order. Both encodings keep CR, LF and ASCII as themselves, so
// decoding before splitting gives the same lines as the other way round.
std::vector<std::string> channelNames(std::string_view fileBytes);

}  // namespace tv
