// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The update button against fake services and a real program folder: the
// order of the update's steps, the button's states through the real pointer
// router, what ends up on disk and in the channel panel, and the failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/update.h"
#include "skin/build_form.h"
#include "tests/support/entries.h"
#include "tests/support/fakes.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Every file and folder below root with its content: equal before and after
// means nothing was written, replaced or left behind.
std::map<std::string, std::string> tree(const fs::path& root) {
  std::map<std::string, std::string> all;
  for (const auto& e : fs::recursive_directory_iterator(root))
    all[fs::relative(e.path(), root).string()] = e.is_directory() ? "<folder>" : slurp(e.path());
  return all;
}

std::string escaped(const std::string& s) {
  std::string out;
  for (const char ch : s) out += ch == '\r' ? std::string("\\r") : ch == '\n' ? std::string("\\n") : std::string(1, ch);
  return out;
}

// What the user could see at the moment of a service call: the log's state.
struct Recorder {
  tv::Form* form = nullptr;
  fs::path dir;

  std::string shown(std::string text) const {
    const std::string d = dir.string();
    if (text.starts_with(d)) text.replace(0, d.size(), "$D");
    return text;
  }
  std::string state() const {
    const fs::path file = dir / "list.txt";
    const std::string disk = fs::is_directory(file) ? "<folder>" : fs::exists(file) ? escaped(slurp(file)) : "<none>";
    const tv::Form& f = *form;
    auto on = [&](const char* name, bool v) { return std::string(name) + (v ? "+" : "-"); };
    return on("14", f["Image14"].Visible) + " " + on("15", f["Image15"].Visible) + " " +
           on("f1", f["txtFile1"].Enabled) + " " + on("url", f["txtURL"].Enabled) + " txtFile1='" +
           shown(f["txtFile1"].Text) + "' txtFile='" + shown(f["txtFile"].Text) +
           "' panel=" + std::to_string(f["lstLines"].List.size()) + " disk=" + disk;
  }
};

// The address the fakes' channel host gives.
const std::string kAddress = "http://channels.test:8470/tesmo/list.txt";
const tv::Download kRefused{false, {}, "could not connect to 127.0.0.1:8470 (connection refused)"};

// A real program folder and the fake services, shared by both ways of running
// the update: the handler called directly and the button pressed through the router.
class ChannelServices : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "telvane-update-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    recorder.dir = pattern;
    system.appPaths = {pattern};
    system.dataFolder = pattern + "/data";
    services.log.state = [this] { return recorder.state(); };
    player.onURL = [] { ADD_FAILURE() << "the update played something"; };
  }
  void TearDown() override { fs::remove_all(recorder.dir); }

  const fs::path& dir() const { return recorder.dir; }
  std::string at(const std::string& relative) const { return (dir() / relative).string(); }
  bool ready() const { return (*recorder.form)["Image15"].Visible && !(*recorder.form)["Image14"].Visible; }
  bool done() const { return (*recorder.form)["Image14"].Visible && !(*recorder.form)["Image15"].Visible; }
  const Names& log() const { return services.log.calls; }
  std::size_t indexOf(const std::string& prefix) const {
    const auto it =
        std::find_if(log().begin(), log().end(), [&](const std::string& e) { return e.starts_with(prefix); });
    return static_cast<std::size_t>(it - log().begin());
  }

  Recorder recorder;
  tv::test::Services services;
  tv::test::FakeSystem& system = services.system;
  tv::test::FakeDownloader& downloader = services.downloader;
  tv::test::FakePlayer& player = services.player;
};

class ChannelUpdate : public ChannelServices {
 protected:
  void SetUp() override {
    ChannelServices::SetUp();
    recorder.form = &form;
    // As the load handler leaves it: ready, with only Image15 showing.
    form["Image14"].Visible = false;
    form["lstLines"].AddItem("earlier");
  }
  void click() { tv::Image15_Click(ctx, tv::MouseArgs{}); }

  tv::Form form = tv::buildForm(std::array{tv::GivenText{"txtURL", kAddress}});
  tv::Context ctx{form, system, player, downloader, std::string(tv::test::kHost)};
};

TEST_F(ChannelUpdate, RunsItsStepsInOrderAndReplacesTheFile) {
  put(dir() / "list.txt", "one\r\ntwo\r\nthree\r\nfour\r\n");
  // windows-874 "ช่อง 1", an empty line, a name with spaces.
  const std::string bytes = "\xAA\xE8\xCD\xA7 1\r\n\r\n Two \n";
  downloader.answers = {tv::Download{true, bytes, {}}};

  click();

  const std::string before =
      "14+ 15- f1- url- txtFile1='$D/list.txt' txtFile='' panel=1 disk=one\\r\\ntwo\\r\\nthree\\r\\nfour\\r\\n";
  const std::string after = "14+ 15- f1+ url+ txtFile1='$D/list.txt' txtFile='' panel=1 disk=" + escaped(bytes);
  EXPECT_EQ(
      log(),
      (Names{
          "appPath | 14+ 15- f1+ url+ txtFile1='' txtFile='' panel=1 disk=one\\r\\ntwo\\r\\nthree\\r\\nfour\\r\\n",
          "pointer 11 | " + before,
          "doEvents | " + before,
          "OpenURL " + kAddress + " 1 | " + before,
          // Stored aside with the hourglass showing, then unlocked; read back
          // aside only after the hourglass has gone.
          "aside | " + before,
          "pointer 0 | " + after,
          "appPath | " + after,
          "aside | 14+ 15- f1+ url+ txtFile1='$D/list.txt' txtFile='$D/list.txt' panel=1 disk=" + escaped(bytes),
      }));
  EXPECT_EQ(slurp(dir() / "list.txt"), bytes);
  EXPECT_EQ(form["txtFile"].Text, at("list.txt"));
  EXPECT_EQ(tv::test::entries(form["lstLines"].List), (Names{"earlier", "ช่อง 1", "", " Two "}));
  EXPECT_TRUE(done());
  EXPECT_EQ(system.pointer, 0);
  EXPECT_TRUE(system.errors.empty());
  EXPECT_EQ(tree(dir()).size(), 1u) << "a temporary file was left behind";
}

// An empty body is an empty list: stored like any other, it adds no entry.
TEST_F(ChannelUpdate, EmptyDocumentIsStoredAndAddsNothing) {
  put(dir() / "list.txt", "old\r\n");
  downloader.answers = {tv::Download{true, "", {}}};
  click();
  EXPECT_TRUE(fs::is_regular_file(dir() / "list.txt"));
  EXPECT_EQ(fs::file_size(dir() / "list.txt"), 0u);
  EXPECT_EQ(tv::test::entries(form["lstLines"].List), Names{"earlier"});
  EXPECT_TRUE(done());
  EXPECT_TRUE(system.errors.empty());
}

// The panel is filled from the file that txtFile names, not from memory.
TEST_F(ChannelUpdate, LoadsTheFileNamedForReading) {
  fs::create_directory(dir() / "other");
  put(dir() / "other" / "list.txt", "X\r\n");
  system.appPaths = {dir().string(), at("other")};
  downloader.answers = {tv::Download{true, "A\r\n", {}}};
  click();
  EXPECT_EQ(form["txtFile"].Text, at("other/list.txt"));
  EXPECT_EQ(slurp(dir() / "list.txt"), "A\r\n");
  EXPECT_EQ(tv::test::entries(form["lstLines"].List), (Names{"earlier", "X"}));
}

// An installed program's folder takes no new file: the list goes to the
// user's data folder without a word, and the panel is filled from there.
TEST_F(ChannelUpdate, StoresInTheDataFolderWhereTheProgramsFolderRefuses) {
  system.appPaths = {"/sys"};  // no file can be made there, even by root
  downloader.answers = {tv::Download{true, "A\r\nB", {}}};
  click();
  EXPECT_TRUE(system.errors.empty()) << system.errors[0];
  EXPECT_EQ(form["txtFile1"].Text, "/sys/list.txt");
  EXPECT_EQ(form["txtFile"].Text, at("data/telvane/list.txt"));
  EXPECT_EQ(slurp(dir() / "data" / "telvane" / "list.txt"), "A\r\nB");
  EXPECT_EQ(tv::test::entries(form["lstLines"].List), (Names{"earlier", "A", "B"}));
  EXPECT_TRUE(done());
}

struct Failure {
  const char* name;
  bool downloads;          // the download works
  const char* listFolder;  // the program folder below the temporary one ("" for itself)
  const char* readFolder;  // where the second path computation points, null for the same
  bool listIsAFolder;
  const char* names;  // what the message must name, with $D for the temporary folder
  const char* reason;
  const char* dataFolder = nullptr;  // the user's data folder, null for $D/data
};

class ChannelUpdateFailure : public ChannelUpdate, public ::testing::WithParamInterface<Failure> {};

TEST_P(ChannelUpdateFailure, TellsTheUserAndKeepsRunning) {
  const Failure& f = GetParam();
  put(dir() / "plain", "a file, not a folder");
  if (f.listIsAFolder) {
    fs::create_directory(dir() / "list.txt");
    put(dir() / "list.txt" / "inside", "kept");
  } else {
    put(dir() / "list.txt", "old\r\n");
  }
  system.appPaths = {at(f.listFolder)};
  if (f.readFolder) system.appPaths.push_back(at(f.readFolder));
  if (f.dataFolder) system.dataFolder = f.dataFolder;
  downloader.answers = {f.downloads ? tv::Download{true, "A\r\nB", {}} : kRefused};
  const auto disk = tree(dir());

  click();

  ASSERT_EQ(system.errors.size(), 1u);
  std::string named = f.names;
  if (named.starts_with("$D")) named.replace(0, 2, dir().string());
  EXPECT_NE(system.errors[0].find(named), std::string::npos) << system.errors[0];
  EXPECT_NE(system.errors[0].find(f.reason), std::string::npos) << system.errors[0];
  // The message comes after the hourglass has gone and the boxes are unlocked.
  EXPECT_LT(indexOf("pointer 0"), indexOf("showError"));
  EXPECT_NE(log()[indexOf("showError")].find("f1+ url+"), std::string::npos);
  EXPECT_EQ(system.pointer, 0);
  EXPECT_TRUE(form["txtFile1"].Enabled);
  EXPECT_TRUE(form["txtURL"].Enabled);

  if (f.downloads) {
    // The channels are not lost because the file failed.
    EXPECT_EQ(tv::test::entries(form["lstLines"].List), (Names{"earlier", "A", "B"}));
    EXPECT_TRUE(done());
  } else {
    EXPECT_EQ(tv::test::entries(form["lstLines"].List), Names{"earlier"});
    EXPECT_TRUE(ready()) << "the user cannot try again";
  }
  if (f.readFolder) {
    EXPECT_EQ(slurp(dir() / "list.txt"), "A\r\nB");
  } else {
    EXPECT_EQ(tree(dir()), disk) << "the failed update changed the disk";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChannelUpdateFailure,
    ::testing::Values(
        Failure{"DownloadFails", false, "", nullptr, false, kAddress.c_str(), "connection refused"},
        Failure{"ListIsAFolder", true, "", nullptr, true, "$D/list.txt", "Is a directory"},
        Failure{"ProgramFolderMissing", true, "gone", nullptr, false, "$D/gone/list.txt", "No such file or directory"},
        Failure{"ProgramFolderIsAFile", true, "plain", nullptr, false, "$D/plain/list.txt", "Not a directory"},
        Failure{"StoredButNotReadBack", true, "", "gone", false, "$D/gone/list.txt", "No such file or directory"},
        Failure{"ProgramAndDataFolderRefuse", true, "/sys", nullptr, false,
                "could not be saved to /sys/list.txt: ", ", nor to /sys/telvane: ", "/sys"}),
    [](const auto& info) { return std::string(info.param.name); });

// A click on the exit button, lit up first by the pointer over it.
void pressExit(tv::App& app) {
  const tv::Element& exit = app.form()["Image24"];
  const float ex = exit.Left + exit.Width / 2, ey = exit.Top + exit.Height / 2;
  app.router().move(0, 0, ex, ey);
  app.router().press(1, 0, ex, ey);
  app.router().release(1, 0, ex, ey);
}

// The button through the real pointer router and routing table, as the user
// presses it after the program has started.
class ChannelUpdateButton : public ChannelServices {
 protected:
  void SetUp() override {
    ChannelServices::SetUp();
    recorder.form = &app.form();
    app.load();
    const tv::Element& b = app.form()["Image15"];
    x = b.Left + b.Width / 2;
    y = b.Top + b.Height / 2;
  }
  void press() { app.router().press(1, 0, x, y); }
  void release() { app.router().release(1, 0, x, y); }
  const tv::Element* captured() { return app.router().captured(); }
  Names panel() { return tv::test::entries(app.form()["lstLines"].List); }

  tv::App app{system, player, downloader, tv::test::kHost};
  float x = 0, y = 0;
};

TEST_F(ChannelUpdateButton, UpdatesOnceThenOnlyShowsItsPressedLook) {
  ASSERT_TRUE(ready());
  downloader.answers = {tv::Download{true, "A\r\n", {}}};
  press();
  release();
  ASSERT_EQ(downloader.calls, 1u);
  EXPECT_TRUE(done());

  for (int round = 0; round < 2; ++round) {
    press();
    ASSERT_NE(captured(), nullptr);
    EXPECT_EQ(captured()->Name, "Image14");
    EXPECT_TRUE(ready()) << "held: the press shows Image15 until the release";
    app.router().move(1, 0, x + 15, y);
    EXPECT_TRUE(ready());
    release();
    EXPECT_TRUE(done());
  }
  // Image15 showed under the pointer at each release, but took no click.
  EXPECT_EQ(downloader.calls, 1u);
  EXPECT_EQ(panel(), Names{"A"});
}

TEST_F(ChannelUpdateButton, FailedDownloadCanBeTriedAgain) {
  downloader.answers = {kRefused, tv::Download{true, "A\r\n", {}}};
  press();
  release();
  EXPECT_TRUE(ready());
  press();
  release();
  EXPECT_EQ(downloader.calls, 2u);
  EXPECT_TRUE(done());
  EXPECT_EQ(panel(), Names{"A"});
  EXPECT_EQ(slurp(dir() / "list.txt"), "A\r\n");
}

// While the document arrives the handler has returned: the window takes
// input as usual, the update's own state holds, and the rest of the update
// comes when the answer does.
TEST_F(ChannelUpdateButton, TheWindowTakesInputWhileTheListArrives) {
  put(dir() / "list.txt", "old\r\n");
  downloader.hold = true;
  downloader.answers = {tv::Download{true, "A\r\nB\r\n", {}}};
  press();
  release();
  ASSERT_EQ(downloader.calls, 1u);
  EXPECT_TRUE(done());
  EXPECT_EQ(system.pointer, 11);
  EXPECT_FALSE(app.form()["txtFile1"].Enabled);
  EXPECT_FALSE(app.form()["txtURL"].Enabled);

  // A drag by the title strip moves the window meanwhile.
  const float left = app.form().Left();
  app.router().press(1, 0, 1500, 300);
  app.router().move(1, 0, 1800, 300);
  app.router().release(1, 0, 1800, 300);
  EXPECT_EQ(app.form().Left(), left + 300);
  // The pressed button still takes no click.
  press();
  release();
  EXPECT_EQ(downloader.calls, 1u);
  EXPECT_EQ(slurp(dir() / "list.txt"), "old\r\n");
  EXPECT_TRUE(panel().empty());

  ASSERT_TRUE(downloader.arrive());
  EXPECT_EQ(slurp(dir() / "list.txt"), "A\r\nB\r\n");
  EXPECT_EQ(panel(), (Names{"A", "B"}));
  EXPECT_EQ(system.pointer, 0);
  EXPECT_TRUE(app.form()["txtURL"].Enabled);
}

// The file work runs aside: until it is done the hourglass shows, the boxes
// stay locked and the panel is as it was; the exit button meanwhile ends the
// program there, with nothing listed and nothing said.
TEST_F(ChannelUpdateButton, TheFileWorkRunsAsideAndExitStopsIt) {
  system.holdAside = true;
  downloader.answers = {tv::Download{true, "A\r\nB\r\n", {}}};
  press();
  release();
  ASSERT_EQ(system.aside.size(), 1u);
  EXPECT_EQ(system.pointer, 11);
  EXPECT_FALSE(app.form()["txtFile1"].Enabled);
  EXPECT_TRUE(panel().empty());
  // The store is done; reading back and splitting run aside in turn.
  auto store = std::move(system.aside.front());
  system.aside.clear();
  store();
  ASSERT_EQ(system.aside.size(), 1u);
  EXPECT_EQ(slurp(dir() / "list.txt"), "A\r\nB\r\n");
  EXPECT_EQ(system.pointer, 0);
  EXPECT_TRUE(panel().empty());
  ASSERT_TRUE(system.finishAside());
  EXPECT_EQ(panel(), (Names{"A", "B"}));

  // Once more, with the exit before the store begins: nothing is written.
  downloader.answers = {tv::Download{true, "C\r\n", {}}};
  tv::App again{system, player, downloader, tv::test::kHost};
  again.load();
  const tv::Element& b = again.form()["Image15"];
  again.router().press(1, 0, b.Left + b.Width / 2, b.Top + b.Height / 2);
  again.router().release(1, 0, b.Left + b.Width / 2, b.Top + b.Height / 2);
  pressExit(again);
  ASSERT_TRUE(system.ended);
  system.finishAside();
  EXPECT_TRUE(again.form()["lstLines"].List.empty());
  EXPECT_TRUE(system.errors.empty());
  EXPECT_EQ(slurp(dir() / "list.txt"), "A\r\nB\r\n");
}

// A press on the pressed button that outlasts a failed download: the
// release leaves the button ready, and the user can try again.
TEST_F(ChannelUpdateButton, APressHeldThroughAFailureLeavesTheButtonReady) {
  downloader.hold = true;
  downloader.answers = {kRefused, tv::Download{true, "A\r\n", {}}};
  press();
  release();
  press();  // on Image14, while the list arrives
  EXPECT_TRUE(ready());
  ASSERT_TRUE(downloader.arrive());
  ASSERT_EQ(system.errors.size(), 1u);
  release();
  EXPECT_TRUE(ready());
  downloader.hold = false;
  press();
  release();
  EXPECT_EQ(downloader.calls, 2u);
  EXPECT_EQ(panel(), Names{"A"});
  EXPECT_TRUE(done());
}

// The exit button while the list arrives, or among the events the pump runs
// before the download: the program ends there, and nothing is written,
// listed or said, whatever the answer.
TEST_F(ChannelServices, ExitDuringTheUpdateWritesAndSaysNothing) {
  for (const bool inThePump : {false, true}) {
    for (const tv::Download& answer : {tv::Download{true, "A\r\n", {}}, kRefused}) {
      SCOPED_TRACE(std::string(inThePump ? "in the pump, " : "while it arrives, ") + (answer.ok ? "ok" : "fails"));
      tv::App app{system, player, downloader, tv::test::kHost};
      recorder.form = &app.form();
      app.load();
      system.ended = false;
      system.errors.clear();
      system.duringEvents = inThePump ? std::function<void()>([&app] { pressExit(app); }) : nullptr;
      downloader.calls = 0;
      downloader.hold = true;
      downloader.answers = {answer};
      put(dir() / "list.txt", "old\r\n");
      const auto disk = tree(dir());

      const tv::Element& b = app.form()["Image15"];
      app.router().press(1, 0, b.Left + b.Width / 2, b.Top + b.Height / 2);
      app.router().release(1, 0, b.Left + b.Width / 2, b.Top + b.Height / 2);
      if (inThePump) {
        EXPECT_TRUE(system.ended);
        EXPECT_EQ(downloader.calls, 0u) << "the download started after the exit";
      } else {
        ASSERT_EQ(downloader.calls, 1u);
        pressExit(app);
        ASSERT_TRUE(system.ended);
        ASSERT_TRUE(downloader.arrive());
      }
      EXPECT_EQ(tree(dir()), disk);
      EXPECT_TRUE(system.errors.empty());
      EXPECT_TRUE(app.form()["lstLines"].List.empty());
    }
  }
}

}  // namespace
