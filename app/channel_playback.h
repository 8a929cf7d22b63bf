// Playing a channel from the panel and a typed address.
#pragma once

#include <string>

#include "app/context.h"

namespace tv {

// The channel's playlist address: the channel base, the name and ".asx", joined as
// they stand. The name only ever extends the base's path.
std::string channelStreamAddress(const std::string& name);

void lstLines_DblClick(Context& c, const MouseArgs& a);
void lstLines_MouseMove(Context& c, const MouseArgs& a);
void Picture1_Click(Context& c, const MouseArgs& a);
void Picture2_Click(Context& c, const MouseArgs& a);
void Texturl_DblClick(Context& c, const MouseArgs& a);

}  // namespace tv
