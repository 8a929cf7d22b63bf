// The line rule of a channel list: how its bytes become lines.
#pragma once

#include <string_view>
#include <vector>

namespace tv {

// The bytes that count as text: everything before the first end-of-file
// marker 0x1A, or all of them when there is none.
std::string_view textBeforeEndMarker(std::string_view bytes);

// Splits text into lines. A CR, a CR LF pair and a lone LF each end a line;
// LF CR is two line ends (the LF ends one line, the CR the next, empty one).
// The terminator is not part of the line; the last line needs none. An empty
// text gives no line and a final terminator gives no empty last line; empty
// lines elsewhere are kept. Lines are not trimmed. The views point into text.
std::vector<std::string_view> splitLines(std::string_view text);

}  // namespace tv
