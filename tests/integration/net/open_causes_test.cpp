// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Why an address did not open, as the status says it: the typed failures of
// our real HTTP client and playlist reader, from a loopback server that
// answers each path with the bytes written here, mapped as the player maps them.
#include "playback/session/open_causes.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/curl_stream.h"
#include "playback/playlist/address_opener.h"
#include "tests/support/loopback_port.h"

namespace {

// Answers each request with the raw bytes given for its path and closes;
// a path with no bytes given gets no answer at all, only the open connection.
class ScriptedServer {
 public:
  // The port is known as soon as the constructor returns, so url() can be called at once. The
  // answers are moved in before the thread starts and never change afterwards, which is why
  // serve() reads them without a lock.
  explicit ScriptedServer(std::map<std::string, std::string> answers) : answers_(std::move(answers)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 16);
    // sin_port was left at zero, so the kernel picked a free port at bind. getsockname writes that
    // choice back into the address, and url() needs it.
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Started last, because serve() uses the listening socket and the answers straight away.
    thread_ = std::thread([this] { serve(); });
  }
  ~ScriptedServer() {
    // The order matters: the flag ends the loop, the join waits for it, and only then are the
    // sockets closed. Closing sooner would leave the thread polling a dead descriptor, and held_
    // would be shared by two threads.
    stopping_ = true;
    thread_.join();
    for (const int c : held_) ::close(c);
    ::close(fd_);
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  void serve() {
    while (!stopping_) {
      pollfd p{fd_, POLLIN, 0};
      // A wait of 20 ms rather than an endless one, so that the loop looks at stopping_ again even
      // when nobody connects.
      if (::poll(&p, 1, 20) != 1) continue;
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      std::string request;
      char buffer[4096];
      // TCP may deliver the request in pieces, so reading goes on until the blank line that ends
      // the headers. The paths are only ever asked for without a body.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      const auto space = request.find(' ');
      // The path lies between the first two spaces. For "GET /missing HTTP/1.1" they are at 3 and
      // 12, so 8 characters from position 4 give "/missing". If the client left before sending
      // anything, the path comes out empty and is treated as one with no answer.
      const std::string path = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
      const auto it = answers_.find(path);
      // Absent and empty differ: "/silent" is not in the map and is held open, while "/hangs-up"
      // maps to an empty string, so nothing is sent and the connection closes.
      if (it == answers_.end()) {
        held_.push_back(c);  // silence: the connection stays open, unanswered
        continue;
      }
      ::send(c, it->second.data(), it->second.size(), MSG_NOSIGNAL);
      ::close(c);
    }
  }

  std::map<std::string, std::string> answers_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  // Touched by the serving thread until it is joined, then by the destructor, so it needs no lock.
  std::vector<int> held_;
  std::thread thread_;
};

// The length is counted from the body, so an answer built here is always consistent. Each header
// passed in must bring its own "\r\n", or it would run into Content-Length.
std::string answer(const std::string& statusLine, const std::string& headers = {}, const std::string& body = {}) {
  return "HTTP/1.1 " + statusLine + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

struct CauseCase {
  const char* name;
  std::string path;  // on the scripted server; or a whole address
  tv::Cause cause;
  const char* words;  // the status's words for it
};
// Found by GoogleTest through the argument's namespace; without it a failing case would be printed
// as raw bytes.
void PrintTo(const CauseCase& c, std::ostream* os) { *os << c.name; }

class OpenCauses : public ::testing::TestWithParam<CauseCase> {
 protected:
  // Runs once for the whole table, so all cases share one server and one port.
  static void SetUpTestSuite() {
    const std::string asf = "video/x-ms-asf\r\n";
    // "/cut" and "/bad-length" are written out in full because answer() would give them a true
    // length. "/cut" promises 5000 bytes and closes after 19, so the body ends early.
    server_ = new ScriptedServer({
        {"/missing", answer("404 Not Found")},
        // A reason phrase the server wrote cannot change what its status says.
        {"/gone", answer("410 could not find the server")},
        {"/forbidden", answer("403 Forbidden")},
        {"/busy", answer("503 Service Unavailable")},
        {"/teapot", answer("418 I'm a teapot")},
        {"/nowhere", answer("302 Found")},
        {"/to-file", answer("302 Found", "Location: file:///etc/passwd\r\n")},
        {"/to-camera", answer("302 Found", "Location: v4l2://\r\n")},
        {"/hangs-up", ""},
        {"/cut",
         "HTTP/1.1 200 OK\r\nContent-Type: video/x-ms-asf\r\nContent-Length: 5000\r\n\r\n<asx version=\"3.0\">"},
        {"/empty", answer("200 OK", "Content-Type: " + asf)},
        {"/page", answer("200 OK", "Content-Type: text/html\r\n", "<!DOCTYPE html><html><body>news</body></html>")},
        {"/no-entries", answer("200 OK", "Content-Type: " + asf, "<asx version=\"3.0\"></asx>")},
        {"/smooth", answer("200 OK", "Content-Type: text/xml\r\n", "<SmoothStreamingMedia MajorVersion=\"2\"/>")},
        {"/loop", answer("302 Found", "Location: /loop\r\n")},
        {"/bad-length", "HTTP/1.1 200 OK\r\nContent-Length: 5x\r\nConnection: close\r\n\r\nhello"},
    });
  }
  static void TearDownTestSuite() { delete server_; }

  static inline ScriptedServer* server_ = nullptr;
};

TEST_P(OpenCauses, TheClientsTypedFailureNamesTheCause) {
  const CauseCase& c = GetParam();
  // The table is built before the server has a port, so it holds bare paths that become addresses
  // only here. Entries not starting with "/" are used as they stand.
  const std::string address = c.path.starts_with("/") ? server_->url(c.path) : c.path;
  tv::CurlStreamOpener opener(2);  // the silent server fails at this time-out
  const tv::OpenedAddress opened = tv::openAddress(address, opener, std::make_shared<tv::Cancellation>());
  // Fatal, since the mapping below is only meant for an address that failed to open.
  ASSERT_EQ(opened.kind, tv::OpenedAddress::Kind::Failed) << address;
  const tv::Failure f = tv::openFailure(opened);
  // The raw fault, problem and status go into each message, to show whether the client or the
  // mapping gave the unexpected cause.
  const std::string was = "fault " + std::to_string(int(opened.error.fault)) + ", problem " +
                          std::to_string(int(opened.problem)) + ", status " + std::to_string(opened.error.status);
  EXPECT_EQ(f.cause, c.cause) << was;
  EXPECT_EQ(tv::describe(f), c.words) << was;
}

// The lambda at the end names each case after its first field, so those names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenCauses,
    ::testing::Values(
        CauseCase{"NotFound", "/missing", tv::Cause::NotFound, "not on the server"},
        CauseCase{"ReasonPhraseIgnored", "/gone", tv::Cause::NotFound, "not on the server"},
        CauseCase{"Forbidden", "/forbidden", tv::Cause::Refused, "refused by the server"},
        CauseCase{"ServerError", "/busy", tv::Cause::ServerError, "a server error"},
        CauseCase{"OtherStatus", "/teapot", tv::Cause::CannotOpen, "the address could not be opened"},
        CauseCase{"RedirectWithoutPlace", "/nowhere", tv::Cause::CannotOpen, "the address could not be opened"},
        CauseCase{"RedirectToFile", "/to-file", tv::Cause::RedirectToFile,
                  "the server redirected to a local file; not played"},
        CauseCase{"RedirectToDevice", "/to-camera", tv::Cause::RedirectRefused,
                  "the server redirected to an address this player does not open; not played"},
        CauseCase{"HangsUpWithoutAnAnswer", "/hangs-up", tv::Cause::NoAnswer, "no answer"},
        CauseCase{"Silence", "/silent", tv::Cause::NoAnswer, "no answer"},
        CauseCase{"CutOff", "/cut", tv::Cause::StreamLost, "the stream was lost"},
        // No name under .invalid resolves, and resolvers say so at once.
        CauseCase{"UnknownHost", "http://no-such-host.invalid/a.asx", tv::Cause::UnknownHost, "no server by that name"},
        CauseCase{"RefusedPort", "http://127.0.0.1:" + std::to_string(tv::test::unusedLoopbackPort()) + "/a.asx",
                  tv::Cause::ConnectionRefused, "the server refused the connection"},
        CauseCase{"NotAWebAddress", "http://", tv::Cause::BadAddress, "the address is not valid"},
        CauseCase{"EmptyDocument", "/empty", tv::Cause::BadPlaylist, "the playlist could not be read"},
        CauseCase{"WebPage", "/page", tv::Cause::BadPlaylist, "the playlist could not be read"},
        CauseCase{"EmptyPlaylist", "/no-entries", tv::Cause::BadPlaylist, "the playlist could not be read"},
        CauseCase{"ManifestNotPlayed", "/smooth", tv::Cause::Unsupported,
                  "a format this player cannot play (Smooth Streaming)"},
        CauseCase{"RedirectLoop", "/loop", tv::Cause::RedirectLoop, "the server redirects in a loop"},
        CauseCase{"ImpossibleLength", "/bad-length", tv::Cause::BadLength,
                  "the server gave the stream an impossible length"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
