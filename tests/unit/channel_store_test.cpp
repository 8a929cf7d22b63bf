// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The channel list file on a real file system: replaced whole, read back, and
// failures that leave what was there untouched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "channels/list_store.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

class ChannelListStore : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "telvane-store-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    file = (dir / "list.txt").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  // Only the list itself may remain: no temporary file left behind.
  void expectOnlyEntry(const std::string& name) {
    int count = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
      EXPECT_EQ(e.path().filename(), name);
      ++count;
    }
    EXPECT_EQ(count, 1);
  }

  fs::path dir;
  std::string file;
};

TEST_F(ChannelListStore, NewFileHoldsExactlyTheBytesWithDefaultPermissions) {
  const std::string bytes("A\r\n\0B\r\xFF\x1A", 9);
  const mode_t old = ::umask(022);
  const auto error = tv::replaceFile(file, bytes);
  ::umask(old);
  ASSERT_FALSE(error) << error->reason;
  EXPECT_EQ(slurp(file), bytes);
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0644));
  expectOnlyEntry("list.txt");
}

// The program ends while the list is written: the old list stays, and no
// temporary file is left.
TEST_F(ChannelListStore, AStoppedWriteLeavesTheOldFile) {
  put(file, "old\r\n");
  const std::atomic<bool> stop{true};
  const auto error = tv::replaceFile(file, std::string(10 << 20, 'x'), stop);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, ECANCELED);
  EXPECT_EQ(slurp(file), "old\r\n");
  expectOnlyEntry("list.txt");
}

TEST_F(ChannelListStore, LongerEarlierFileIsReplacedWhole) {
  put(file, "one\r\ntwo\r\nthree\r\nfour\r\n");
  ASSERT_FALSE(tv::replaceFile(file, "A\r\nB"));
  EXPECT_EQ(slurp(file), "A\r\nB");
  ASSERT_FALSE(tv::replaceFile(file, ""));
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(fs::file_size(file), 0u);
  expectOnlyEntry("list.txt");
}

TEST_F(ChannelListStore, FolderInThePlaceOfTheFileStaysUntouched) {
  fs::create_directory(file);
  put(fs::path(file) / "inside", "kept");
  const auto error = tv::replaceFile(file, "A\r\n");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->path, file);
  EXPECT_EQ(error->reason, "Is a directory");
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_EQ(slurp(fs::path(file) / "inside"), "kept");
  expectOnlyEntry("list.txt");
}

struct BadFolder {
  const char* name;
  const char* below;  // path of the list below the temporary folder
  const char* reason;
};

class ChannelListStoreFolder : public ChannelListStore, public ::testing::WithParamInterface<BadFolder> {};

// Failures that hold for root too, whose writes no permission bit stops.
TEST_P(ChannelListStoreFolder, FailsWithPathAndReason) {
  put(dir / "plain", "not a folder");
  const std::string path = (dir / GetParam().below).string();
  const auto error = tv::replaceFile(path, "A");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->path, path);
  EXPECT_EQ(error->reason, GetParam().reason);
  EXPECT_EQ(slurp(dir / "plain"), "not a folder");
  expectOnlyEntry("plain");
}

INSTANTIATE_TEST_SUITE_P(Table, ChannelListStoreFolder,
                         ::testing::Values(BadFolder{"MissingFolder", "gone/list.txt", "No such file or directory"},
                                           BadFolder{"FolderIsAFile", "plain/list.txt", "Not a directory"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelListStore, ReadsBackWhatWasStored) {
  const std::string bytes(200000, '\xA1');
  ASSERT_FALSE(tv::replaceFile(file, bytes));
  const tv::FileRead back = tv::readFile(file);
  ASSERT_FALSE(back.error);
  EXPECT_EQ(back.bytes, bytes);
}

TEST_F(ChannelListStore, ReadFailuresAreErrorsNotWaits) {
  const tv::FileRead missing = tv::readFile(file);
  ASSERT_TRUE(missing.error);
  EXPECT_EQ(missing.error->path, file);
  EXPECT_EQ(missing.error->reason, "No such file or directory");

  fs::create_directory(file);
  const tv::FileRead folder = tv::readFile(file);
  ASSERT_TRUE(folder.error);
  EXPECT_EQ(folder.error->reason, "Is a directory");
  fs::remove(file);

  // Opening a pipe for reading would wait for a writer that never comes.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  const tv::FileRead pipe = tv::readFile(file);
  ASSERT_TRUE(pipe.error);
  EXPECT_EQ(pipe.error->reason, "not a regular file");
}

// sysfs has no way to make a file: even root gets EACCES (or EROFS where it
// is mounted read-only), as a user does in an installed program's folder.
constexpr const char* kRefusingFolder = "/sys";

TEST_F(ChannelListStore, StaysBesideTheProgramWhereItsFolderTakesTheFile) {
  const std::string data = (dir / "data" / "telvane" / "list.txt").string();
  const tv::Stored stored = tv::storeList(file, data, "A\r\n");
  EXPECT_EQ(stored.path, file);
  EXPECT_FALSE(stored.inDataFolder);
  EXPECT_TRUE(stored.failures.empty());
  EXPECT_EQ(slurp(file), "A\r\n");
  expectOnlyEntry("list.txt");  // the data folder was not even made
}

TEST_F(ChannelListStore, GoesToTheDataFolderWhenTheProgramsFolderRefuses) {
  const std::string beside = std::string(kRefusingFolder) + "/list.txt";
  const fs::path data = dir / "home" / ".local" / "share" / "telvane" / "list.txt";
  const mode_t old = ::umask(022);
  const tv::Stored stored = tv::storeList(beside, data.string(), "A\r\nB");
  ::umask(old);
  ASSERT_EQ(stored.path, data.string());
  EXPECT_TRUE(stored.inDataFolder);
  ASSERT_EQ(stored.failures.size(), 1u);
  EXPECT_EQ(stored.failures[0].path, beside);
  EXPECT_EQ(slurp(data), "A\r\nB");
  // Folders it made are the user's alone; the file has the default permissions.
  EXPECT_EQ(fs::status(dir / "home" / ".local" / "share" / "telvane").permissions(), fs::perms(0700));
  EXPECT_EQ(fs::status(dir / "home").permissions(), fs::perms(0700));
  EXPECT_EQ(fs::status(data).permissions(), fs::perms(0644));
  EXPECT_FALSE(fs::exists(beside));
}

struct Refusal {
  const char* name;
  const char* beside;  // the list beside the program, below the temporary folder unless absolute
  const char* data;    // the list in the data folder, likewise; "" for none
  std::size_t failures;
};

class ChannelListStoreRefusal : public ChannelListStore, public ::testing::WithParamInterface<Refusal> {};

// Not stored anywhere: each place tried says why, in order, and nothing is left behind.
TEST_P(ChannelListStoreRefusal, NamesEachPlaceTried) {
  const Refusal& r = GetParam();
  fs::create_directory(dir / "list.txt");  // a folder where a list would be
  const std::string beside = (dir / r.beside).string();
  const std::string data = *r.data ? (dir / r.data).string() : std::string();
  const tv::Stored stored = tv::storeList(beside, data, "A");
  EXPECT_TRUE(stored.path.empty());
  EXPECT_FALSE(stored.inDataFolder);
  ASSERT_EQ(stored.failures.size(), r.failures);
  EXPECT_EQ(stored.failures[0].path, beside);
  if (r.failures > 1) {
    EXPECT_TRUE(stored.failures[1].path.starts_with(data.substr(0, data.find("/telvane"))));
  }
  expectOnlyEntry("list.txt");
}

INSTANTIATE_TEST_SUITE_P(Table, ChannelListStoreRefusal,
                         ::testing::Values(
                             // A writable program folder stays the list's place: its failure is told, not hidden.
                             Refusal{"ListIsAFolder", "list.txt", "data/telvane/list.txt", 1},
                             Refusal{"BothRefuse", "/sys/list.txt", "/sys/telvane/list.txt", 2},
                             Refusal{"NoDataFolder", "/sys/list.txt", "", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
