// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/playlist/address_opener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/support/memory_stream.h"

namespace {

// A server in memory: each address answers with a body, a redirect or an error.
struct Answer {
  std::string body;
  // Looked at first: when this is set, the error and the body are ignored. The error comes next,
  // and the body is served only when neither is set.
  std::string redirect;
  tv::StreamError error;
};

using tv::test::MemoryStream;

// A live stream of which only `arrived` bytes are there yet: a real stream
// asked to show more waits for the server's next piece.
class ArrivingStream : public MemoryStream {
 public:
  // The base class takes the body first and the address second, the reverse of this constructor.
  // The caller's widestPeek is kept by reference, so it must outlive the stream.
  ArrivingStream(std::string address, std::string body, std::size_t arrived, std::size_t& widestPeek)
      : MemoryStream(std::move(body), std::move(address)), arrived_(arrived), widest_(widestPeek) {}
  // Notes the length asked for before cutting it down to what has arrived; otherwise the test
  // could not see a request that would have waited.
  std::string_view peek(std::size_t length) override {
    widest_ = std::max(widest_, length);
    return MemoryStream::peek(std::min(length, arrived_));
  }
  // A short peek therefore must not be taken for the end of the body.
  bool ended() const override { return false; }

 private:
  std::size_t arrived_;
  std::size_t& widest_;
};

constexpr tv::StreamError kNotFound{tv::StreamFault::HttpStatus, 404};

// Answers from a table and logs each request in order, before deciding the answer, so failed and
// cancelled requests are in the log too. An address not in the table gets a 404.
class MemoryServer : public tv::StreamOpener {
 public:
  std::map<std::string, Answer> answers;
  std::vector<std::string> requested;
  std::string cancelsAt;  // an address whose request is cancelled as it is answered

  tv::OpenedStream open(const std::string& address, std::shared_ptr<tv::Cancellation> cancel) override {
    requested.push_back(address);
    // The answer is still delivered after the cancel, so the code under test has to notice the
    // cancellation itself, even when the open succeeded.
    if (address == cancelsAt) cancel->cancel();
    const auto it = answers.find(address);
    if (it == answers.end()) return {nullptr, {}, kNotFound};
    // The redirect is handed back rather than followed; what to do with it is up to the caller.
    if (!it->second.redirect.empty()) return {nullptr, it->second.redirect, {}};
    if (it->second.error) return {nullptr, {}, it->second.error};
    // Each open gives a new stream from the first byte, so a playlist that refers to itself can be
    // read again and again.
    return {std::make_unique<MemoryStream>(it->second.body, address), {}, {}};
  }
};

// Writes all entries before all ENTRYREFs and escapes nothing, so addresses passed here must not
// hold quotes or ampersands.
std::string asx(const std::vector<std::string>& refs, const std::vector<std::string>& entryRefs = {}) {
  std::string s = "<asx version=\"3.0\">";
  for (const auto& r : refs) s += "<entry><ref href=\"" + r + "\"/></entry>";
  for (const auto& r : entryRefs) s += "<entryref href=\"" + r + "\"/>";
  return s + "</asx>";
}

// Four MPEG transport stream packets of 188 bytes, 752 in all, each starting with the sync byte
// 0x47 and filled up with 0xFF.
const std::string kTs = [] {
  std::string s;
  for (int i = 0; i < 4; ++i) {
    // The length is given because the header holds a zero byte, where a plain C string would end
    // after two bytes.
    std::string packet("\x47\x40\x00\x10", 4);
    packet.resize(188, '\xFF');
    s += packet;
  }
  return s;
}();

class OpenAddress : public ::testing::Test {
 protected:
  // Reads the member `cancel` at each call, so a test may put a new one there between calls.
  tv::OpenedAddress open(const std::string& address) { return tv::openAddress(address, server, cancel); }
  MemoryServer server;
  std::shared_ptr<tv::Cancellation> cancel = std::make_shared<tv::Cancellation>();
};

TEST_F(OpenAddress, AStreamIsHandedOnOpenWithItsDemultiplexer) {
  server.answers["http://h/live.ts"] = {kTs, {}, {}};
  tv::OpenedAddress o = open("http://h/live.ts");
  ASSERT_EQ(o.kind, tv::OpenedAddress::Kind::Media) << int(o.error.fault) << "/" << int(o.problem);
  EXPECT_EQ(o.demux, "ts");
  char first = 0;
  ASSERT_EQ(o.stream->read(&first, 1), 1);  // nothing was consumed by the sniffing
  EXPECT_EQ(first, '\x47');
}

// A still picture's live stream sends two packets and then nothing for a
// frame: what has arrived already tells it, and the zap does not wait.
TEST_F(OpenAddress, ALiveStreamIsToldFromWhatHasArrived) {
  struct Live : tv::StreamOpener {
    // Lives in the opener, which is declared before the result and so outlasts the stream that
    // refers to it.
    std::size_t widest = 0;
    tv::OpenedStream open(const std::string& address, std::shared_ptr<tv::Cancellation>) override {
      // 383 bytes: two whole packets and the first 7 bytes of a third, so sync bytes can be seen
      // at 0, 188 and 376.
      return {std::make_unique<ArrivingStream>(address, kTs, 2 * 188 + 7, widest), {}, {}};
    }
  } live;
  const tv::OpenedAddress o = tv::openAddress("http://h/still.ts", live, cancel);
  ASSERT_EQ(o.kind, tv::OpenedAddress::Kind::Media) << int(o.error.fault) << "/" << int(o.problem);
  EXPECT_EQ(o.demux, "ts");
  EXPECT_LE(live.widest, std::size_t(2 * 188 + 7)) << "it waited for bytes the server had not sent";
}

TEST_F(OpenAddress, APlaylistGivesItsEntriesWithEntryRefsExpandedInPlace) {
  server.answers["http://h/c.asx"] = {asx({"http://h/1.ts"}, {"more.asx"}) + "", {}, {}};
  server.answers["http://h/more.asx"] = {asx({"http://h/2.ts", "file:///etc/passwd"}), {}, {}};
  const tv::OpenedAddress o = open("http://h/c.asx");
  ASSERT_EQ(o.kind, tv::OpenedAddress::Kind::Entries) << int(o.error.fault) << "/" << int(o.problem);
  // The reader does not vet: the player refuses file:// when its turn comes.
  EXPECT_EQ(o.entries, (std::vector<std::string>{"http://h/1.ts", "http://h/2.ts", "file:///etc/passwd"}));
}

TEST_F(OpenAddress, EntryRefsAreVettedBeforeTheyAreFetched) {
  server.answers["http://h/c.asx"] = {asx({}, {"file:///etc/passwd.asx", "http://h/ok.asx"}), {}, {}};
  server.answers["http://h/ok.asx"] = {asx({"http://h/1.ts"}), {}, {}};
  const tv::OpenedAddress o = open("http://h/c.asx");
  // The refused ENTRYREF stays in the list as an entry of its own, while the accepted one is
  // replaced by what its playlist holds.
  EXPECT_EQ(o.entries, (std::vector<std::string>{"file:///etc/passwd.asx", "http://h/1.ts"}));
  EXPECT_EQ(server.requested, (std::vector<std::string>{"http://h/c.asx", "http://h/ok.asx"}));
}

TEST_F(OpenAddress, EntryRefLoopsEndAtTheDepthLimit) {
  server.answers["http://h/loop.asx"] = {asx({"http://h/x.ts"}, {"loop.asx"}), {}, {}};
  const tv::OpenedAddress o = open("http://h/loop.asx");
  ASSERT_EQ(o.kind, tv::OpenedAddress::Kind::Entries);
  // Each reading adds x.ts once: the first one, then one for each level allowed. A limit of 3
  // would give 4 entries; the reference that goes too deep adds none.
  EXPECT_EQ(o.entries.size(), std::size_t(tv::kMaxPlaylistDepth + 1));
  EXPECT_LE(server.requested.size(), std::size_t(tv::kMaxPlaylistFetches + 1));
}

TEST_F(OpenAddress, FailuresSayWhy) {
  using tv::PlaylistProblem;
  const tv::StreamError toFile{tv::StreamFault::RedirectRefused, 0, tv::Refusal::LocalFile};
  server.answers["http://h/empty.asx"] = {"<asx></asx>", {}, {}};
  server.answers["http://h/page"] = {"<html><body>closed</body></html>", {}, {}};
  server.answers["http://h/binary"] = {std::string(600, '\x01'), {}, {}};
  server.answers["http://h/bounce"] = {{}, {}, toFile};
  server.answers["http://h/deadref.asx"] = {asx({}, {"gone.asx"}), {}, {}};
  // The opening tag puts the body 5 bytes over the limit.
  server.answers["http://h/huge.asx"] = {"<asx>" + std::string(tv::kMaxPlaylistBytes, ' '), {}, {}};
  // Unlike the loop above it has no entry of its own, so reaching the depth limit leaves nothing
  // to play and becomes a failure.
  server.answers["http://h/only-self.asx"] = {asx({}, {"only-self.asx"}), {}, {}};
  // Each row expects either a playlist problem or a stream error, never both; the other one stays
  // at its empty value.
  const struct {
    const char* address;
    PlaylistProblem problem;
    tv::StreamError error;
  } rows[] = {
      {"http://h/empty.asx", PlaylistProblem::NoEntries, {}},
      {"http://h/page", PlaylistProblem::WebPage, {}},
      {"http://h/binary", PlaylistProblem::Unreadable, {}},
      {"http://h/bounce", PlaylistProblem::None, toFile},
      // A nested playlist's failure is the one that explains an empty list.
      {"http://h/deadref.asx", PlaylistProblem::None, kNotFound},
      {"http://h/nothing", PlaylistProblem::None, kNotFound},
      {"http://h/huge.asx", PlaylistProblem::TooLarge, {}},
      {"http://h/only-self.asx", PlaylistProblem::NestedTooDeep, {}},
  };
  for (const auto& row : rows) {
    const tv::OpenedAddress o = open(row.address);
    EXPECT_EQ(o.kind, tv::OpenedAddress::Kind::Failed) << row.address;
    EXPECT_EQ(o.problem, row.problem) << row.address;
    EXPECT_EQ(o.error.fault, row.error.fault) << row.address;
    EXPECT_EQ(o.error.status, row.error.status) << row.address;
    EXPECT_EQ(o.error.refusal, row.error.refusal) << row.address;
  }
}

TEST_F(OpenAddress, ARedirectToAnotherNetworkSchemeBecomesAnEntry) {
  // The mms address is not in the server's table: fetching it would give a 404 instead of an
  // entry.
  server.answers["http://h/live"] = {{}, "mms://m/live", {}};
  const tv::OpenedAddress o = open("http://h/live");
  ASSERT_EQ(o.kind, tv::OpenedAddress::Kind::Entries);
  EXPECT_EQ(o.entries, std::vector<std::string>{"mms://m/live"});
}

// A new address or the program's end while a playlist is read: nothing of it
// is played and none of its ENTRYREFs is fetched.
TEST_F(OpenAddress, ACancelledReadGivesNothing) {
  server.answers["http://h/c.asx"] = {asx({"http://h/1.ts"}, {"a.asx", "b.asx"}), {}, {}};
  server.answers["http://h/a.asx"] = {asx({"http://h/2.ts"}), {}, {}};
  server.answers["http://h/b.asx"] = {asx({"http://h/3.ts"}), {}, {}};
  // Cancels once during the outer playlist and once during the first nested one, when 1.ts has
  // already been read and must be dropped as well.
  for (const char* at : {"http://h/c.asx", "http://h/a.asx"}) {
    // The pass before has cancelled the old one, which would stop this read too early.
    cancel = std::make_shared<tv::Cancellation>();
    server.requested.clear();
    server.cancelsAt = at;
    const tv::OpenedAddress o = open("http://h/c.asx");
    EXPECT_EQ(o.kind, tv::OpenedAddress::Kind::Failed) << at;
    EXPECT_TRUE(o.entries.empty()) << at;
    // The cancelled request is the last one made: in the second pass c.asx and a.asx are asked
    // for, b.asx is not.
    EXPECT_EQ(server.requested.back(), at);
  }
}

}  // namespace
