#include "playback/channel_playback.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "fakes.h"

namespace tv {
namespace {

using test::Rig;

const std::string kBase = "http://" TELVANE_CHANNEL_HOST "/tesmo/norvelasx/";

TEST(ChannelAddress, NamesAreJoinedAsTheyStand) {
  const struct {
    std::string name, address;
  } rows[] = {
      {"News", kBase + "News.asx"},
      {"Night Movies", kBase + "Night Movies.asx"},
      {" Sport  ", kBase + " Sport  .asx"},
      {"ช่องหนึ่ง", kBase + "ช่องหนึ่ง.asx"},
      {"", kBase + ".asx"},
      {"a/b", kBase + "a/b.asx"},
      {"what?x=1", kBase + "what?x=1.asx"},
      {"#top", kBase + "#top.asx"},
      {"@evil.example", kBase + "@evil.example.asx"},  // stays in the path: the host is fixed before it
  };
  for (const auto& r : rows) {
    const std::string got = channelStreamAddress(r.name);
    EXPECT_EQ(got, r.address) << r.name;
    EXPECT_EQ(got.rfind(kBase, 0), 0u) << r.name;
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
