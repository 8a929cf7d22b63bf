#include "playback/channel_playback.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "fakes.h"
#include "playback/player/wire_url.h"

namespace tv {
namespace {

using test::Rig;

const std::string kBase = "http://" TELVANE_CHANNEL_HOST "/tesmo/norvelasx/";

// The name is one piece of the path with ".asx" after it: what the handler
// hands the player, and what then goes on the wire.
TEST(ChannelAddress, TheNameStaysInThePathWithItsSuffix) {
  const struct {
    std::string name, address, wire;
  } rows[] = {
      {"News", "News.asx", "News.asx"},
      {"Night Movies", "Night Movies.asx", "Night%20Movies.asx"},
      {" Sport  ", " Sport  .asx", "%20Sport%20%20.asx"},
      {"ช่อง", "ช่อง.asx", "%E0%B8%8A%E0%B9%88%E0%B8%AD%E0%B8%87.asx"},
      {"", ".asx", ".asx"},
      // Would start the query or the fragment and push ".asx" out of the path.
      {"q?x=1", "q%3Fx=1.asx", "q%3Fx=1.asx"},
      {"hash#frag", "hash%23frag.asx", "hash%23frag.asx"},
      {"#top?", "%23top%3F.asx", "%23top%3F.asx"},
      // A bare '%' is made valid on the wire; an escape the name holds stays one.
      {"100%", "100%.asx", "100%25.asx"},
      {"50%off", "50%off.asx", "50%25off.asx"},
      {"a%20b", "a%20b.asx", "a%20b.asx"},
      // The path goes on under the same server, as the server's list says.
      {"a/b", "a/b.asx", "a/b.asx"},
      {"../../x", "../../x.asx", "../../x.asx"},
      {"@evil.example:1", "@evil.example:1.asx", "@evil.example:1.asx"},
  };
  for (const auto& r : rows) {
    const std::string got = channelStreamAddress(r.name);
    EXPECT_EQ(got, kBase + r.address) << r.name;
    EXPECT_EQ(wireUrl(got), wireUrl(kBase) + r.wire) << r.name;
  }
}

struct PanelRig : Rig {
  std::string captionAtURL = "-";
  PanelRig() {
    f["lstLines"].AddItem("News");
    f["lstLines"].AddItem("Night Movies ");
    player.onURL = [this] { captionAtURL = f["Label1"].Caption; };
  }
  void doubleClickPanel(float y = 800) {
    r.press(1, 0, 9000, y);
    r.release(1, 0, 9000, y);
    r.doubleClick(1, 0, 9000, y);
    r.release(1, 0, 9000, y);
  }
};

TEST(PlayChannel, EmptiesTheClipboardThenPlaysThenNamesThePlate) {
  PanelRig rig;
  rig["lstLines"].ListIndex = 1;
  rig.doubleClickPanel();
  EXPECT_EQ(rig.log.calls, (std::vector<std::string>{"clearClipboard", "URL " + kBase + "Night Movies .asx"}));
  EXPECT_EQ(rig.captionAtURL, "Telvane");
  EXPECT_EQ(rig["Label1"].Caption, "Night Movies ");
  rig.doubleClickPanel(5000);  // below the entries: the same selection plays again
  EXPECT_EQ(rig.log.calls.size(), 4u);
  EXPECT_EQ(rig.log.calls[3], "URL " + kBase + "Night Movies .asx");
}

TEST(PlayChannel, WithNothingSelectedPlaysTheBareBase) {
  PanelRig rig;
  rig.doubleClickPanel();
  EXPECT_EQ(rig.log.calls.back(), "URL " + kBase + ".asx");
  EXPECT_EQ(rig["Label1"].Caption, "");
}

TEST(PanelTooltip, ShowsTheSelectedEntryAndResetsTheCaptionButtons) {
  PanelRig rig;
  rig.r.move(0, 0, 8600, 500);  // highlight the exit button
  rig.r.move(0, 0, 9000, 3000);
  EXPECT_EQ(rig["lstLines"].ToolTipText, "");
  EXPECT_FALSE(rig["Image3"].Visible);
  EXPECT_TRUE(rig["Image24"].Visible);
  rig["lstLines"].ListIndex = 0;
  rig.r.move(0, 0, 9000, 3000);
  EXPECT_EQ(rig["lstLines"].ToolTipText, "News");
}

TEST(AddressEntry, OpensPlaysAsTypedAndClosesAcrossAResize) {
  PanelRig rig;
  rig["lstLines"].ListIndex = 0;
  rig.doubleClickPanel();
  rig.click(300, 1000);  // Picture1
  EXPECT_TRUE(rig["Texturl"].Visible);
  EXPECT_FALSE(rig["Picture1"].Visible);
  EXPECT_TRUE(rig["Picture2"].Visible);
  rig["Texturl"].Text = " mms://host/a b ";
  rig.f.setWidth(9915);  // the resize layout closes the box and leaves the buttons
  EXPECT_FALSE(rig["Texturl"].Visible);
  EXPECT_TRUE(rig["Picture2"].Visible);
  rig.click(300, 1000);  // Picture2 plays the hidden box's text
  EXPECT_EQ(rig.log.calls.back(), "typed URL  mms://host/a b ");
  EXPECT_TRUE(rig["Picture1"].Visible);
  EXPECT_FALSE(rig["Picture2"].Visible);
  EXPECT_EQ(rig["Texturl"].Text, " mms://host/a b ");
  EXPECT_EQ(rig["Label1"].Caption, "News");
}

TEST(AddressEntry, DoubleClickOnTheBoxEmptiesItAndNothingElse) {
  PanelRig rig;
  rig.click(300, 1000);
  rig["Texturl"].Text = "http://x/y";
  const std::size_t calls = rig.log.calls.size();
  rig.r.doubleClick(1, 0, 2000, 1000);
  rig.r.release(1, 0, 2000, 1000);
  EXPECT_EQ(rig["Texturl"].Text, "");
  EXPECT_TRUE(rig["Texturl"].Visible);
  EXPECT_EQ(rig.log.calls.size(), calls);
  rig.click(300, 1000);
  EXPECT_EQ(rig.log.calls.back(), "typed URL ");
}

}  // namespace
}  // namespace tv
