// Playing a channel from the panel and a typed address.
#pragma once

#include <string>

#include "app/context.h"

namespace tv {

// The channel's playlist address: the channel base, the name and ".asx". The
// name stays one piece of the path, its suffix with it: its '?' and '#' are
// encoded (nameInPath); everything else, spaces and all, stands as it is.
std::string channelStreamAddress(const std::string& name);

void lstLines_DblClick(Context& c, const MouseArgs& a);
void lstLines_MouseMove(Context& c, const MouseArgs& a);
void Picture1_Click(Context& c, const MouseArgs& a);
void Picture2_Click(Context& c, const MouseArgs& a);
void Texturl_DblClick(Context& c, const MouseArgs& a);

}  // namespace tv
