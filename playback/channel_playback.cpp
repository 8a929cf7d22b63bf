/*
 * Turns mouse actions on Form1 into addresses for the player. A double click on lstLines builds a
 * channel address and plays it as Server; Picture2 plays the text of Texturl as Typed. Picture1
 * and Picture2 swap visibility, and Texturl shows only together with Picture2.
 */
#include "playback/channel_playback.h"

#include "app/addresses.h"
#include "app/chrome.h"
#include "playback/player/wire_url.h"

namespace tv {

std::string channelStreamAddress(const std::string& name) {
  std::string address(addresses::channelBase);
  address += nameInPath(name);
  address += addresses::channelSuffix;
  return address;
}

void lstLines_DblClick(Context& c, const MouseArgs&) {
  c.system.clearClipboard();
  c.WindowsMediaPlayer1.setURL(channelStreamAddress(c.Form1["lstLines"].text()), AddressOrigin::Server);
  c.Form1["Label1"].Caption = c.Form1["lstLines"].text();
}

void lstLines_MouseMove(Context& c, const MouseArgs&) {
  Element& panel = c.Form1["lstLines"];
  panel.ToolTipText = panel.text();
  captionHoverReset(c.Form1);
}

void Picture1_Click(Context& c, const MouseArgs&) {
  c.Form1["Picture2"].Visible = true;
  c.Form1["Picture1"].Visible = false;
  c.Form1["Texturl"].Visible = true;
}

// Text goes to the player exactly as typed, even when empty, and stays in the hidden Texturl for
// next time.
void Picture2_Click(Context& c, const MouseArgs&) {
  c.WindowsMediaPlayer1.setURL(c.Form1["Texturl"].Text, AddressOrigin::Typed);
  c.Form1["Picture1"].Visible = true;
  c.Form1["Picture2"].Visible = false;
  c.Form1["Texturl"].Visible = false;
}

void Texturl_DblClick(Context& c, const MouseArgs&) { c.Form1["Texturl"].Text.clear(); }

}  // namespace tv
