// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The keyboard's routes: the panel and the address box play as their pointer
// gestures do, and the player's channel up and down walk the panel.
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/fakes.h"

namespace tv {
namespace {

using test::Rig;

// The base constructor has loaded the app before the three names are added, so they are entries 0,
// 1 and 2 of the panel.
struct KeyRig : Rig {
  KeyRig() {
    for (const char* name : {"Alpha", "Beta", "Gamma"}) f["lstLines"].AddItem(name);
  }
  // Returns the newest log entry whatever it is, so it gives a URL only when the player was the
  // last service called.
  std::string lastURL() const { return log.calls.empty() ? "" : log.calls.back(); }
};

// Starts with the "URL " that FakePlayer writes, so that a channel name and ".asx" complete a
// whole log entry.
constexpr std::string_view kBase = "URL http://channels.test:8470/tesmo/norvelasx/";

TEST(PanelKeys, EnterAndSpacePlayTheSelectedEntryAsADoubleClickDoes) {
  for (const Key key : {Key::Enter, Key::Space}) {
    KeyRig rig;
    // The key counts as taken even though there is nothing to play.
    EXPECT_TRUE(rig.app.key("lstLines", key));
    EXPECT_TRUE(rig.log.calls.empty()) << "nothing selected, nothing plays";
    rig["lstLines"].ListIndex = 1;
    rig.app.key("lstLines", key);
    // The whole log is compared, so the clipboard must be cleared once and before the player gets
    // its address.
    EXPECT_EQ(rig.log.calls, (std::vector<std::string>{"clearClipboard", std::string(kBase) + "Beta.asx"}));
    EXPECT_EQ(rig["Label1"].Caption, "Beta");
  }
}

TEST(PanelKeys, OnlyThePanelAndTheAddressBoxTakeEnter) {
  KeyRig rig;
  // With an entry selected, an Enter that wrongly reached the panel would play Alpha and show up
  // in the log.
  rig["lstLines"].ListIndex = 0;
  EXPECT_FALSE(rig.app.key("Scriptlet1", Key::Enter));
  EXPECT_FALSE(rig.app.key("WindowsMediaPlayer1", Key::Enter));
  EXPECT_FALSE(rig.app.key("Texturl", Key::Space)) << "Space types a space";
  EXPECT_TRUE(rig.log.calls.empty());
}

TEST(AddressKeys, EnterPlaysTheTypedAddressAndClosesTheBox) {
  KeyRig rig;
  rig.click(300, 1000);  // the tile opens the box
  ASSERT_TRUE(rig["Texturl"].Visible);
  rig["Texturl"].Text = "http://elsewhere/a b";
  EXPECT_TRUE(rig.app.key("Texturl", Key::Enter));
  // The address reaches the player marked as typed and with its space unescaped.
  EXPECT_EQ(rig.lastURL(), "typed URL http://elsewhere/a b");
  EXPECT_FALSE(rig["Texturl"].Visible);
  EXPECT_TRUE(rig["Picture1"].Visible);
}

// With nothing selected (-1), a step down starts at the first entry and a step up at the last. At
// either end the key is still taken, but nothing plays and the selection stays, with no wrap to
// the other end.
TEST(ChannelKeys, StepThroughThePanelAndStopAtItsEnds) {
  const struct {
    int selected;
    Key key;
    std::optional<std::string_view> plays;  // nothing past an end
    int selectedAfter;
  } rows[] = {
      {-1, Key::PageDown, "Alpha", 0}, {-1, Key::PageUp, "Gamma", 2}, {0, Key::PageDown, "Beta", 1},
      {1, Key::CtrlDown, "Gamma", 2},  {2, Key::PageDown, {}, 2},     {1, Key::PageUp, "Alpha", 0},
      {2, Key::CtrlUp, "Beta", 1},     {0, Key::PageUp, {}, 0},
  };
  for (const auto& r : rows) {
    KeyRig rig;
    rig["lstLines"].ListIndex = r.selected;
    EXPECT_TRUE(rig.app.key("WindowsMediaPlayer1", r.key));
    const std::string what = std::to_string(r.selected) + " key " + std::to_string(static_cast<int>(r.key));
    if (r.plays) {
      EXPECT_EQ(rig.lastURL(), std::string(kBase) + std::string(*r.plays) + ".asx") << what;
      EXPECT_EQ(rig["Label1"].Caption, *r.plays) << what;
    } else {
      EXPECT_TRUE(rig.log.calls.empty()) << what;
    }
    EXPECT_EQ(rig["lstLines"].ListIndex, r.selectedAfter) << what;
    // What MPRIS offers agrees with what the keys then do.
    rig["lstLines"].ListIndex = r.selected;
    // The selection was put back because the key may have moved it, so both answers start from the
    // same entry. From entry 2, for example, PageDown plays nothing and a step of 1 must be
    // refused.
    const int by = r.key == Key::PageDown || r.key == Key::CtrlDown ? 1 : -1;
    EXPECT_EQ(rig.app.canStepChannel(by), r.plays.has_value()) << what;
  }
}

// The plain Rig adds no channels, so neither direction has an entry to start from, and not even
// the clipboard may be cleared.
TEST(ChannelKeys, AnEmptyPanelPlaysNothing) {
  Rig rig;
  rig.app.key("WindowsMediaPlayer1", Key::PageDown);
  rig.app.key("WindowsMediaPlayer1", Key::PageUp);
  EXPECT_TRUE(rig.log.calls.empty());
  EXPECT_FALSE(rig.app.canStepChannel(1));
  EXPECT_FALSE(rig.app.canStepChannel(-1));
}

}  // namespace
}  // namespace tv
