// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The demo channel server as the viewer and the end-to-end tests meet it: a
// separate process on a free loopback port with a small media folder.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/loopback_port.h"

// POSIX leaves this declaration to the program. DemoServer hands it to posix_spawn, so the server
// process runs with the test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// ASCII bytes, but no PCR: the server falls back to its default pace.
const std::string kTinyTs = std::string(188, 'T') + std::string(188, 'S');
// The explicit length keeps the embedded NUL; taken from the literal alone, the string would end
// after "W".
const std::string kTinyWmv = std::string("W\0M\r\nV", 6);
// "ช่องหนึ่ง" as it goes on the wire.
const std::string kThaiOnWire = "%E0%B8%8A%E0%B9%88%E0%B8%AD%E0%B8%87%E0%B8%AB%E0%B8%99%E0%B8%B6%E0%B9%88%E0%B8%87";

// Tells whether something accepts TCP connections there, and hangs up at once. The address is in
// network byte order, the port in host order.
bool canConnect(in_addr_t address, int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = address;
  a.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

// The first IPv4 address of an interface that is up and not loopback, in network byte order as
// canConnect takes it. Empty both when there is none and when the interfaces cannot be listed.
std::optional<in_addr_t> nonLoopbackAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return std::nullopt;
  std::optional<in_addr_t> found;
  for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
    // An interface may come without an address, so the null test has to stand before the family is
    // read.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP))
      continue;
    // Copied by value, because the list it sits in is freed before the return.
    found = reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr;
  }
  freeifaddrs(list);
  return found;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A fresh directory, removed with its contents at the end of the scope. If it could not be made,
// path stays empty and the destructor removes nothing.
struct TempDir {
  TempDir() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/telvane-demo-test-XXXXXX";
    if (mkdtemp(pattern)) path = pattern;
  }
  ~TempDir() {
    // With an error code, remove_all reports a failed removal there instead of throwing out of a
    // destructor.
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
  fs::path path;
};

// Runs one server process for the length of a test. The constructor fills the media folder, starts
// the server and waits for its port; the destructor stops it. The process is gone before the
// folder is, since members are destroyed only after the destructor's body.
class DemoServer {
 public:
  explicit DemoServer(std::vector<std::string> extra = {}) : dir_(temp_.path) {
    fs::create_directory(dir_ / "media");
    writeFile(dir_ / "media" / "tiny.ts", kTinyTs);
    writeFile(dir_ / "media" / "tiny.wmv", kTinyWmv);
    port_ = tv::test::unusedLoopbackPort();

    std::vector<std::string> args = {TELVANE_DEMO_SERVER,       "--port", std::to_string(port_), "--media",
                                     (dir_ / "media").string(), "--log",  log().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    // These pointers lead into the strings of args, so args must be complete by now: a later
    // insertion could move them. The null entry ends the list for posix_spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;

    // Up to 500 pauses of 10 ms, so about 5 seconds. Running out is not reported here: the test's
    // first request or connection check then fails. A failed spawn skips the wait.
    for (int i = 0; i < 500 && pid_ > 0 && !canConnect(htonl(INADDR_LOOPBACK), port_); ++i)
      std::this_thread::sleep_for(10ms);
  }

  ~DemoServer() { stop(); }

  // SIGTERM, then the exit status (-1 if it did not exit normally).
  int stop() {
    // A test may stop the server itself to see its status; the destructor's second call then ends
    // here, without signalling a process id that is no longer ours.
    if (pid_ <= 0) return exitStatus_;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waits until the process has really ended, and reaps it so that no zombie is left.
    waitpid(pid_, &status, 0);
    pid_ = -1;
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exitStatus_;
  }

  httplib::Client client() const {
    httplib::Client c("127.0.0.1", port_);
    c.set_read_timeout(10, 0);  // a safety limit only
    return c;
  }
  int port() const { return port_; }
  fs::path log() const { return dir_ / "requests.log"; }

 private:
  TempDir temp_;
  fs::path dir_;
  int port_ = 0;
  pid_t pid_ = -1;
  int exitStatus_ = -1;
};

// The value of the first href attribute, or an empty string without one. The 6 is the length of
// the text searched for: found at 10 with the closing quote at 18, the value is the 2 characters
// from 16.
std::string href(const std::string& asx) {
  const auto start = asx.find("href=\"");
  if (start == std::string::npos) return {};
  return asx.substr(start + 6, asx.find('"', start + 6) - start - 6);
}

TEST(DemoServer, ServesTheCatalogueAsCrLfLines) {
  DemoServer server;
  auto res = server.client().Get("/tesmo/list.txt");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_NE(res->get_header_value("Content-Type").find("charset=utf-8"), std::string::npos);
  // rfind with position 0 can match only at the very start, so this tests a prefix.
  EXPECT_EQ(res->body.rfind("ช่องหนึ่ง\r\nข่าวเช้า\r\nNight Movies\r\n", 0), 0u) << res->body;
  EXPECT_EQ(res->body.substr(res->body.size() - 2), "\r\n");
  EXPECT_EQ(res->body.find('\n', 0), res->body.find("\r\n") + 1) << "every line ends in CR LF";
}

TEST(DemoServer, PlaylistsForNamesAsTheyArriveOnTheWire) {
  DemoServer server;
  const std::string media = "http://127.0.0.1:" + std::to_string(server.port()) + "/media/";
  struct Row {
    std::string path;
    int status;
    std::string href;
  };
  // The last two rows differ in kind: one name is not in the catalogue, the other is but lacks the
  // ".asx" ending. "Off Air" gets a playlist although its stream is missing, which is checked
  // below.
  const Row rows[] = {
      {"/tesmo/norvelasx/" + kThaiOnWire + ".asx", 200, media + "channel-one.ts"},
      {"/tesmo/norvelasx/Night%20Movies.asx", 200, media + "night%20movies.ts"},
      {"/tesmo/norvelasx/Off%20Air.asx", 200, media + "off-air.ts"},
      {"/tesmo/kestrix.asx", 200, media + "kestrix.ts"},
      {"/tesmo/norvelasx/Nobody.asx", 404, ""},
      {"/tesmo/norvelasx/Night%20Movies", 404, ""},
  };
  auto client = server.client();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    auto res = client.Get(row.path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, row.status);
    if (row.status == 200) {
      EXPECT_EQ(res->body.rfind("<asx version=\"3.0\">", 0), 0u) << res->body;
      EXPECT_EQ(href(res->body), row.href);
    }
  }
  // The channel without a stream really has none.
  auto missing = client.Get("/media/off-air.ts");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);

  // Read while the server still runs, so its lines must reach the file without waiting for the
  // exit. Names are logged in their escaped form.
  const std::string log = readFile(server.log());
  EXPECT_NE(log.find("GET /tesmo/norvelasx/" + kThaiOnWire + ".asx 200\n"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /tesmo/norvelasx/Nobody.asx 404\n"), std::string::npos) << log;
}

TEST(DemoServer, MediaWholeOrAsAnEndlessLiveStream) {
  DemoServer server;
  auto client = server.client();

  auto wmv = client.Get("/media/tiny.wmv");
  ASSERT_TRUE(wmv);
  EXPECT_EQ(wmv->status, 200);
  // Compared inside EXPECT_TRUE so that a failure does not print raw bytes.
  EXPECT_TRUE(wmv->body == kTinyWmv);
  EXPECT_EQ(wmv->get_header_value("Content-Type"), "video/x-ms-asf");

  httplib::Headers headers;
  std::string live;
  // Three rounds of the 376-byte file, 1128 bytes, take the stream past its end twice.
  const std::size_t want = 3 * kTinyTs.size();
  client.Get(
      "/media/tiny.ts",
      [&](const httplib::Response& r) {
        headers = r.headers;
        return true;
      },
      [&](const char* data, std::size_t n) {
        live.append(data, n);
        return live.size() < want;  // then hang up, as a viewer switching away does
      });
  // The last chunk may overshoot, so only the first 1128 bytes are compared. The result of Get is
  // not looked at, since hanging up makes it an error.
  ASSERT_GE(live.size(), want);
  EXPECT_TRUE(live.substr(0, want) == kTinyTs + kTinyTs + kTinyTs) << "the file loops";
  EXPECT_EQ(headers.count("Content-Length"), 0u);
  EXPECT_EQ(headers.find("Content-Type")->second, "video/mp2t");

  // Decoded, the first path names the request log beside the media folder, a file that exists, so
  // its 404 is a refusal and not a mere miss.
  for (const char* path : {"/media/..%2Frequests.log", "/media/.hidden", "/media/"}) {
    auto res = client.Get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404) << path;
  }
  EXPECT_EQ(server.stop(), 0) << "a client that hung up leaves a server that stops cleanly";
}

TEST(DemoServer, ListFileAndFaultModes) {
  {
    TempDir temp;
    const fs::path listFile = temp.path / "custom.txt";
    // A lone CR, a CR LF, a NUL and a byte that is not valid UTF-8: the list file must be served
    // byte for byte, with no line ends or encoding changed.
    const std::string custom = std::string("A\rB\r\n\0\xff", 7);
    writeFile(listFile, custom);
    DemoServer server({"--list", listFile.string()});
    auto res = server.client().Get("/tesmo/list.txt");
    ASSERT_TRUE(res);
    EXPECT_TRUE(res->body == custom);
  }
  struct Row {
    const char* mode;
    int status;  // 0: no complete answer
  };
  for (const Row row : {Row{"404", 404}, Row{"500", 500}, Row{"loop", 302}, Row{"cut", 0}}) {
    SCOPED_TRACE(row.mode);
    DemoServer server({"--list-mode", row.mode});
    // httplib does not follow redirects unless told to, so the "loop" mode shows its 302 here
    // instead of sending the client round in circles.
    auto res = server.client().Get("/tesmo/list.txt");
    if (row.status == 0) {
      EXPECT_FALSE(res && res->status == 200 && !res->body.empty()) << "a cut body is no document";
      continue;
    }
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, row.status);
    if (row.status == 302) {
      EXPECT_EQ(res->get_header_value("Location"), "/tesmo/list.txt");
    }
    // Fault modes touch the list only.
    auto asx = server.client().Get("/tesmo/kestrix.asx");
    ASSERT_TRUE(asx);
    EXPECT_EQ(asx->status, 200);
  }
}

TEST(DemoServer, SilentListNeverAnswersYetTheServerStops) {
  DemoServer server({"--list-mode", "silent"});
  auto client = server.client();
  // The test sits out this whole limit, hence one second in place of the usual ten.
  client.set_read_timeout(1, 0);
  auto res = client.Get("/tesmo/list.txt");
  EXPECT_FALSE(res);
  // A read error, not a connection error: the server took the connection and then said nothing.
  EXPECT_EQ(res.error(), httplib::Error::Read);
  EXPECT_EQ(server.stop(), 0);
}

TEST(DemoServer, ListensOnLoopbackOnly) {
  DemoServer server;
  // Shows first that the server is up; without this, one that never started would pass the check
  // below.
  ASSERT_TRUE(canConnect(htonl(INADDR_LOOPBACK), server.port()));
  const auto other = nonLoopbackAddress();
  if (!other) {
    GTEST_SKIP() << "this machine has no non-loopback IPv4 address";
  }
  EXPECT_FALSE(canConnect(*other, server.port()));
}

}  // namespace
