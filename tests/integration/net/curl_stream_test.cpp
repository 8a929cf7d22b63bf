// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The player's stream reader against a real HTTP server on 127.0.0.1:
// redirects vetted hop by hop, ranges for seeking, and waits that a
// cancellation ends at once.
#include "platform/net/curl_stream.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/integration/listening.h"

namespace {

using namespace std::chrono_literals;

const std::string& body() {
  static const std::string s = [] {
    std::string b(1 << 20, '\0');
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>(i * 7 % 251);
    return b;
  }();
  return s;
}

class StreamServer {
 public:
  StreamServer() {
    server_.Get("/body", [this](const httplib::Request& req, httplib::Response& res) {
      if (req.has_header("Range")) {
        std::lock_guard lock(mutex_);
        ranges_.push_back(req.get_header_value("Range"));
      }
      res.set_content(body(), "application/octet-stream");
    });
    server_.Get("/hop", [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(url("/body")); });
    // Redirects with a body of their own, as most servers send one.
    server_.Get("/hop-html", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(url("/body"));
      res.set_content("<html><head><title>302 Found</title></head><body><h1>302 Found</h1><hr>nginx</body></html>\n",
                      "text/html");
    });
    server_.Get("/hop-asx", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(url("/hop-html"));
      res.set_content("<asx version=\"3.0\"><entry><ref href=\"" + url("/missing") + "\"/></entry></asx>",
                      "video/x-ms-asf");
    });
    server_.Get("/to-file",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    server_.Get("/to-camera",
                [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(url("/to-camera-2")); });
    server_.Get("/to-camera-2", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("v4l2://"); });
    server_.Get("/to-mms",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("mms://tv.example/live"); });
    server_.Get("/loop", [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(url("/loop")); });
    server_.Get(R"(/hop(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      res.set_redirect(url("/hop" + std::to_string(std::stoi(req.matches[1]) + 1)));
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
        sink.write("abc", 3);
        while (!stopping_) std::this_thread::sleep_for(10ms);
        return false;
      });
    });
    port_ = tv::test::serveOnLoopback(server_, thread_);
  }
  ~StreamServer() {
    stopping_ = true;
    tv::test::stopServing(server_, thread_);
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::vector<std::string> ranges() {
    std::lock_guard lock(mutex_);
    return ranges_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<std::string> ranges_;
};

std::string wholeBody() {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body().size()) + "\r\nConnection: close\r\n\r\n" +
         body();
}

// A server that answers every request with the same bytes: by default the
// whole body and 200, whatever range was asked for (as many simple servers do).
class NoRangeServer {
 public:
  explicit NoRangeServer(std::string answer = wholeBody())
      : answer_(std::move(answer)), fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 8);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      while (true) {
        const int c = accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        char request[4096];
        if (recv(c, request, sizeof request, 0) > 0) send(c, answer_.data(), answer_.size(), MSG_NOSIGNAL);
        close(c);
      }
    });
  }
  ~NoRangeServer() {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/clip"; }

 private:
  std::string answer_;
  int fd_;
  int port_ = 0;
  std::thread thread_;
};

class CurlStream : public ::testing::Test {
 protected:
  tv::OpenedStream open(const std::string& path) { return opener.open(server.url(path), cancel); }
  StreamServer server;
  tv::CurlStreamOpener opener{5};
  std::shared_ptr<tv::Cancellation> cancel = std::make_shared<tv::Cancellation>();
};

std::string readSome(tv::RemoteStream& s, std::size_t n) {
  std::string out;
  char buffer[4096];
  while (out.size() < n) {
    const auto got = s.read(buffer, std::min(sizeof buffer, n - out.size()));
    if (got <= 0) break;
    out.append(buffer, static_cast<std::size_t>(got));
  }
  return out;
}

// Only the final answer's bytes are the stream, from the first read and
// again after a seek back to the start, whatever the redirects carried.
TEST_F(CurlStream, ReadsTheBodyAfterRedirectsAndKnowsWhereItCameFrom) {
  for (const char* path : {"/hop", "/hop-html", "/hop-asx"}) {
    tv::OpenedStream o = open(path);
    ASSERT_TRUE(o.stream) << path << ": " << int(o.error.fault);
    EXPECT_EQ(o.stream->address(), server.url("/body")) << path;
    EXPECT_EQ(o.stream->size(), body().size()) << path;
    EXPECT_EQ(o.stream->peek(16), std::string_view(body()).substr(0, 16)) << path;
    const std::string whole = readSome(*o.stream, body().size() + 1);
    EXPECT_EQ(whole.substr(0, 64), body().substr(0, 64)) << path;  // a short diff when it fails
    EXPECT_TRUE(whole == body()) << path;
    char c;
    EXPECT_EQ(o.stream->read(&c, 1), 0) << path;  // the end
    ASSERT_TRUE(o.stream->seek(0)) << path << ": " << int(o.stream->error().fault);
    EXPECT_EQ(readSome(*o.stream, 64), body().substr(0, 64)) << path;
  }
}

TEST_F(CurlStream, RedirectsAreVettedHopByHop) {
  using tv::Refusal;
  using tv::StreamFault;
  const struct {
    const char* path;
    StreamFault fault;
    Refusal refusal;
    int status;
  } refused[] = {
      {"/to-file", StreamFault::RedirectRefused, Refusal::LocalFile, 0},
      {"/to-camera", StreamFault::RedirectRefused, Refusal::Device, 0},
      {"/loop", StreamFault::RedirectLoop, Refusal::None, 0},
      {"/hop1", StreamFault::TooManyRedirects, Refusal::None, 0},
      {"/missing", StreamFault::HttpStatus, Refusal::None, 404},
  };
  for (const auto& row : refused) {
    const tv::OpenedStream o = open(row.path);
    EXPECT_FALSE(o.stream) << row.path;
    EXPECT_EQ(o.error.fault, row.fault) << row.path;
    EXPECT_EQ(o.error.refusal, row.refusal) << row.path;
    EXPECT_EQ(o.error.status, row.status) << row.path;
  }
  const tv::OpenedStream mms = open("/to-mms");
  EXPECT_FALSE(mms.stream);
  EXPECT_EQ(mms.redirect, "mmst://tv.example/live");  // handed to the player over TCP only
}

// Answers no stream can be read from, each with its own fault.
TEST_F(CurlStream, AnswersThatCannotBeReadSayWhy) {
  const std::string huge(10 << 20, 'a');  // one line of 10 MB
  std::string manyLines;                  // or 3000 ordinary ones
  for (int i = 0; i < 3000; ++i) manyLines += "X-Line-" + std::to_string(i) + ": " + std::string(100, 'b') + "\r\n";
  using tv::StreamFault;
  const std::pair<std::string, StreamFault> answers[] = {
      {"HTTP/1.1 200 OK\r\nX-Padding: " + huge + "\r\n\r\n", StreamFault::HeadersTooLarge},
      {"HTTP/1.1 200 OK\r\n" + manyLines + "\r\n", StreamFault::HeadersTooLarge},
      {"HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nhello", StreamFault::BadLength},
      {"HTTP/1.1 200 OK\r\nContent-Length: 5x\r\n\r\nhello", StreamFault::BadLength},
      // Digits past any file's size: no length either, though every one is a digit.
      {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nhello", StreamFault::BadLength},
  };
  for (const auto& [answer, fault] : answers) {
    NoRangeServer server(answer);
    const tv::OpenedStream o = opener.open(server.url(), cancel);
    EXPECT_FALSE(o.stream) << answer.substr(0, 40);
    EXPECT_EQ(o.error.fault, fault) << answer.substr(0, 40);
  }
}

TEST_F(CurlStream, SeeksWithARangeOrBySkippingWhenTheServerIgnoresIt) {
  NoRangeServer plain;
  for (const std::string& address : {server.url("/body"), plain.url()}) {
    const char* path = address.c_str();
    tv::OpenedStream o = opener.open(address, cancel);
    ASSERT_TRUE(o.stream) << path << ": " << int(o.error.fault);
    readSome(*o.stream, 10);
    const std::size_t far = 700000;
    ASSERT_TRUE(o.stream->seek(far)) << path << ": " << int(o.stream->error().fault);
    EXPECT_EQ(readSome(*o.stream, 100), body().substr(far, 100)) << path;
    ASSERT_TRUE(o.stream->seek(5)) << path;  // back again
    EXPECT_EQ(readSome(*o.stream, 100), body().substr(5, 100)) << path;
  }
  // Going back always asks for a range; going forward asks only when the
  // place had not arrived yet, which depends on how fast loopback was.
  const std::vector<std::string> skipped{"bytes=5-"}, asked{"bytes=700000-", "bytes=5-"};
  EXPECT_TRUE(server.ranges() == skipped || server.ranges() == asked) << testing::PrintToString(server.ranges());
}

// A server that answers a range with another part: the seek fails, and says
// so in a way the player can tell from any other failure.
TEST_F(CurlStream, ARangeAnsweredWithAnotherPartFailsTheSeek) {
  NoRangeServer lying(
      "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-9/10\r\nContent-Length: 10\r\nConnection: "
      "close\r\n\r\n0123456789");
  tv::OpenedStream o = opener.open(lying.url(), cancel);
  ASSERT_TRUE(o.stream) << int(o.error.fault);
  EXPECT_EQ(readSome(*o.stream, 10), "0123456789");
  EXPECT_EQ(o.stream->error().fault, tv::StreamFault::None);
  EXPECT_FALSE(o.stream->seek(5));  // back: a new request with a range
  EXPECT_EQ(o.stream->error().fault, tv::StreamFault::WrongPart);
}

// A chunked body's length is not known, whatever Content-Length says beside
// it: a live stream sent so must not be taken for a clip that ends.
TEST_F(CurlStream, AChunkedBodyHasNoSizeEvenBesideAContentLength) {
  NoRangeServer chunked(
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 5\r\nConnection: close\r\n\r\n"
      "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n");
  tv::OpenedStream o = opener.open(chunked.url(), cancel);
  ASSERT_TRUE(o.stream) << int(o.error.fault);
  EXPECT_EQ(o.stream->size(), std::nullopt);
  EXPECT_EQ(readSome(*o.stream, 100), "hello world");
}

// True while thread `tid` of this process sleeps in poll(), where libcurl
// waits; also when the kernel does not tell.
bool waitsInPoll(pid_t tid) {
  std::ifstream f("/proc/self/task/" + std::to_string(tid) + "/syscall");
  long call = -1;
  if (!(f >> call)) return true;
  return call == SYS_poll || call == SYS_ppoll;
}

TEST_F(CurlStream, ACancellationEndsAWaitingReadAtOnce) {
  tv::OpenedStream o = open("/stall");
  ASSERT_TRUE(o.stream) << int(o.error.fault);
  EXPECT_EQ(readSome(*o.stream, 3), "abc");
  // The cancellation comes once the read below waits for the silent server.
  std::thread canceller([this, reader = static_cast<pid_t>(::syscall(SYS_gettid))] {
    const auto limit = std::chrono::steady_clock::now() + 10s;
    while (!waitsInPoll(reader) && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(1ms);
    cancel->cancel();
  });
  char buffer[16];
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(o.stream->read(buffer, sizeof buffer), -1);  // the server never sends more
  canceller.join();
  // Far above the milliseconds it takes; without the wake-up the read would
  // wait for the server for ever.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

}  // namespace
