#include "channels/channel_names.h"

#include "channels/decode.h"
#include "channels/lines.h"

namespace tv {

std::vector<std::string> channelNames(std::string_view fileBytes) {
  const std::string text = documentToUtf8(textBeforeEndMarker(fileBytes));
  const std::vector<std::string_view> lines = splitLines(text);
  std::vector<std::string> names;
  names.reserve(lines.size());
  for (const std::string_view line : lines) names.emplace_back(line);
  return names;
}

}  // namespace tv
