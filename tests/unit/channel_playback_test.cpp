// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "app/channel_playback.h"

#include <gtest/gtest.h>

#include "app/addresses.h"
#include "support/wire/wire_url.h"
#include "tests/support/fakes.h"

namespace tv {
namespace {

using test::Rig;

// The name is one piece of the path with ".asx" after it: the address the
// handler hands the player, and what then goes on the wire.
TEST(ChannelAddress, TheNameStaysInThePathWithItsSuffix) {
  const struct {
    std::string_view name, address, wire;
  } rows[] = {
      {"News", "http://tv.example.org/tesmo/norvelasx/News.asx", "http://tv.example.org/tesmo/norvelasx/News.asx"},
      {"Night Movies", "http://tv.example.org/tesmo/norvelasx/Night Movies.asx",
       "http://tv.example.org/tesmo/norvelasx/Night%20Movies.asx"},
      {" Sport  ", "http://tv.example.org/tesmo/norvelasx/ Sport  .asx",
       "http://tv.example.org/tesmo/norvelasx/%20Sport%20%20.asx"},
      {"ช่อง", "http://tv.example.org/tesmo/norvelasx/ช่อง.asx",
       "http://tv.example.org/tesmo/norvelasx/%E0%B8%8A%E0%B9%88%E0%B8%AD%E0%B8%87.asx"},
      {"", "http://tv.example.org/tesmo/norvelasx/.asx", "http://tv.example.org/tesmo/norvelasx/.asx"},
      // Would start the query or the fragment and push ".asx" out of the path.
      {"q?x=1", "http://tv.example.org/tesmo/norvelasx/q%3Fx=1.asx",
       "http://tv.example.org/tesmo/norvelasx/q%3Fx=1.asx"},
      {"hash#frag", "http://tv.example.org/tesmo/norvelasx/hash%23frag.asx",
       "http://tv.example.org/tesmo/norvelasx/hash%23frag.asx"},
      {"#top?", "http://tv.example.org/tesmo/norvelasx/%23top%3F.asx",
       "http://tv.example.org/tesmo/norvelasx/%23top%3F.asx"},
      // A bare '%' is made valid on the wire; an escape the name holds stays one.
      {"100%", "http://tv.example.org/tesmo/norvelasx/100%.asx", "http://tv.example.org/tesmo/norvelasx/100%25.asx"},
      {"50%off", "http://tv.example.org/tesmo/norvelasx/50%off.asx",
       "http://tv.example.org/tesmo/norvelasx/50%25off.asx"},
      {"a%20b", "http://tv.example.org/tesmo/norvelasx/a%20b.asx", "http://tv.example.org/tesmo/norvelasx/a%20b.asx"},
      // The path goes on under the same server, as the server's list says.
      {"a/b", "http://tv.example.org/tesmo/norvelasx/a/b.asx", "http://tv.example.org/tesmo/norvelasx/a/b.asx"},
      {"../../x", "http://tv.example.org/tesmo/norvelasx/../../x.asx",
       "http://tv.example.org/tesmo/norvelasx/../../x.asx"},
      // Stays in the path: the host is fixed before it.
      {"@evil.example:1", "http://tv.example.org/tesmo/norvelasx/@evil.example:1.asx",
       "http://tv.example.org/tesmo/norvelasx/@evil.example:1.asx"},
  };
  for (const auto& r : rows) {
    const std::string got = addresses::channelAddress("tv.example.org", r.name);
    EXPECT_EQ(got, r.address) << r.name;
    EXPECT_EQ(wireUrl(got), r.wire) << r.name;
  }
}

TEST(Addresses, FormedFromTheHostsAsGiven) {
  EXPECT_EQ(addresses::channelAddress("127.0.0.1:8470", "News"), "http://127.0.0.1:8470/tesmo/norvelasx/News.asx");
  EXPECT_EQ(addresses::listAddress("tv.example.org"), "http://tv.example.org/tesmo/list.txt");
  EXPECT_EQ(addresses::startupStream("127.0.0.1:8470"), "http://127.0.0.1:8470/tesmo/kestrix.asx");
  EXPECT_EQ(addresses::bannerPage("www.example.org"), "http://www.example.org/first.html");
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
  EXPECT_EQ(rig.log.calls, (std::vector<std::string>{
                               "clearClipboard", "URL http://channels.test:8470/tesmo/norvelasx/Night Movies .asx"}));
  EXPECT_EQ(rig.captionAtURL, "Telvane");
  EXPECT_EQ(rig["Label1"].Caption, "Night Movies ");
  rig.doubleClickPanel(5000);  // below the entries: the same selection plays again
  EXPECT_EQ(rig.log.calls.size(), 4u);
  EXPECT_EQ(rig.log.calls[3], "URL http://channels.test:8470/tesmo/norvelasx/Night Movies .asx");
}

TEST(PlayChannel, WithNothingSelectedPlaysTheBareBase) {
  PanelRig rig;
  rig.doubleClickPanel();
  EXPECT_EQ(rig.log.calls.back(), "URL http://channels.test:8470/tesmo/norvelasx/.asx");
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
