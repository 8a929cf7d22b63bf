// Playing a channel from the panel and a typed address.
#pragma once

#include "model/context.h"

namespace tv {

void lstLines_DblClick(Context& c, const MouseArgs& a);
void lstLines_MouseMove(Context& c, const MouseArgs& a);
void Picture1_Click(Context& c, const MouseArgs& a);
void Picture2_Click(Context& c, const MouseArgs& a);
void Texturl_DblClick(Context& c, const MouseArgs& a);

}  // namespace tv
