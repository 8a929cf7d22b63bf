// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The downloader against a real HTTP server on 127.0.0.1: what comes back,
// and that every way a fetch can go wrong is a failure with a reason.
#include "platform/net/curl_downloader.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/loopback_port.h"
#include "tests/integration/listening.h"

namespace {

using namespace std::chrono_literals;

// The expected documents, built on first use: each test runs in its own
// process, and most never need the 50 MB one.
const std::string& binary() {
  // The length is given because the text holds a NUL, where a plain C string would end. The 16
  // bytes are the 15 written ones and the literal's closing NUL.
  static const std::string s("A\r\nB\rC\0D\n\xff\xfe end", 16);
  return s;
}
const std::string& large() {
  static const std::string s = [] {
    // 50 × 2^20 = 52'428'800 bytes. The repeating alphabet makes a lost or misplaced piece show,
    // which a single repeated byte would not.
    std::string l(50u << 20, '\0');
    for (std::size_t i = 0; i < l.size(); ++i) l[i] = static_cast<char>('a' + i % 26);
    return l;
  }();
  return s;
}
const std::string& empty() {
  static const std::string s;
  return s;
}
const std::string& decoded() {
  // What the /gzip body unpacks to. /not-gzip and /unknown-encoding send the same text as it
  // stands, under a Content-Encoding that does not fit it.
  static const std::string s = "One\r\nTwo\r\n";
  return s;
}

// Handlers run on the server's threads while a test calls holds() from its own, so mutex_ guards
// held_ and stopping_. The server is usable once the constructor returns.
class TestServer {
 public:
  TestServer() {
    server_.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(binary(), "application/octet-stream");
    });
    // A success with no body, which must come back as an empty document and not as a failure.
    server_.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    server_.Get("/404", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("error page", "text/plain");
    });
    server_.Get("/500", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("error page", "text/plain");
    });
    server_.Get("/304", [](const httplib::Request&, httplib::Response& res) { res.status = 304; });
    server_.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
      // Announces 100 bytes, sends 50, then drops the connection.
      res.set_content_provider(100, "text/plain", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
        // The first call, at offset 0, writes 50 bytes. The next comes at offset 50 and returns
        // false, which ends the response short of the 100 announced.
        if (offset > 0) return false;
        sink.write(std::string(50, 'x').data(), 50);
        return true;
      });
    });
    server_.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      // Counted before waiting, and the wait gives up the mutex, so holds() can see the request
      // while it is still held.
      ++held_;
      arrived_.notify_all();
      // Wakes only for the destructor, so while a test runs this request gets no answer.
      released_.wait(lock, [this] { return stopping_; });
      res.set_content("too late", "text/plain");
    });
    // The length of 30 is spelled out since the compressed bytes contain NULs.
    server_.Get("/gzip", [](const httplib::Request&, httplib::Response& res) {
      // "One\r\nTwo\r\n", gzip-compressed.
      static const std::string body(
          "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xf3\xcf\x4b\xe5\xe5\x0a\x29\xcf\xe7\xe5\x02\x00\x74\x68"
          "\x56\x6d\x0a\x00\x00\x00",
          30);
      res.set_header("Content-Encoding", "gzip");
      res.set_content(body, "application/octet-stream");
    });
    server_.Get("/not-gzip", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Content-Encoding", "gzip");
      res.set_content("One\r\nTwo\r\n", "text/plain");
    });
    server_.Get("/unknown-encoding", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Content-Encoding", "x-telvane");
      res.set_content("One\r\nTwo\r\n", "text/plain");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        ++held_;
      }
      arrived_.notify_all();
      // 12 pieces 300 ms apart: never idle for long, but longer in all than
      // the 2 s deadline.
      res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
        // The offset counts bytes sent, one to a piece, so 12 means all pieces are out: 12 × 300
        // ms = 3.6 s. A limit on idle time alone would let this through; the deadline must cover
        // the whole transfer.
        if (offset >= 12) {
          sink.done();
          return true;
        }
        std::this_thread::sleep_for(300ms);
        return sink.write("s", 1);
      });
    });
    server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/bytes"); });
    // Redirects to itself, so only a limit on the number of redirects ends the fetch.
    server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.Get("/to-file",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
    server_.Get("/to-device",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("v4l2:///dev/video0"); });
    server_.Get("/large", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(large(), "application/octet-stream");
    });
    // Chunked, so no length is announced and the size shows only as data arrives: four pieces of
    // 1000 bytes. With a cap of 2500 the third piece goes over it.
    server_.Get("/unannounced", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= 4000) {
          sink.done();
          return true;
        }
        return sink.write(std::string(1000, 'u').data(), 1000);
      });
    });
    // Echoes the request target exactly as it arrived on the wire.
    server_.Get("/echo/.*",
                [](const httplib::Request& req, httplib::Response& res) { res.set_content(req.target, "text/plain"); });

    // Last, once every route is registered, since the server thread starts answering here. If
    // binding fails no thread is started and port_ holds the failed result.
    port_ = tv::test::serveOnLoopback(server_, thread_);
  }

  // The held /silent handlers must be let go before the server is stopped, or joining its thread
  // would wait for handlers that never return.
  ~TestServer() {
    {
      std::lock_guard lock(mutex_);
      // Set under the mutex: otherwise a handler that had just checked the flag, but was not yet
      // asleep, could miss the notification.
      stopping_ = true;
    }
    released_.notify_all();
    tv::test::stopServing(server_, thread_);
  }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // True once `n` requests for /silent or /slow have arrived.
  bool holds(int n) {
    // False after 10 s without enough arrivals. Requests that came before the call count too.
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, 10s, [&] { return held_ >= n; });
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  // released_ wakes the handlers that are held back, arrived_ wakes the test waiting in holds().
  std::condition_variable released_, arrived_;
  bool stopping_ = false;
  // Arrivals so far, not requests still open: it is never lowered.
  int held_ = 0;
};

// One row of the table. The last two members have defaults, so a row names them only when its
// deadline or size cap matters.
struct Case {
  const char* name;
  const char* path;  // on the test server; "refused" for a closed port
  bool ok;
  // A function, not the string itself: the rows are built in every process that registers the
  // tests, and a string here would make each of them build the 50 MB document.
  const std::string& (*bytes)();  // the document, when ok
  const char* errorContains;      // when !ok
  // In seconds, for the whole fetch; the expected error texts name this same number.
  long timeout = 2;
  std::size_t maxBytes = tv::CurlDownloader::kDefaultMaxBytes;
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The rows share one server, created before the first of them and deleted after the last.
class Downloads : public testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() {
    // A proxy set in the environment must not take loopback requests.
    setenv("no_proxy", "127.0.0.1", 1);
    // Both spellings are set because they are separate variables and either may be consulted. This
    // comes before the server starts its threads, as changing the environment is not safe while
    // other threads read it.
    setenv("NO_PROXY", "127.0.0.1", 1);
    server_ = new TestServer;
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  static TestServer* server_;
};
TestServer* Downloads::server_ = nullptr;

TEST_P(Downloads, ReturnsTheDocumentOrSaysWhy) {
  const Case& c = GetParam();
  const std::string path = c.path;
  // The "refused" row needs a port where nobody listens, so it gets an unused one in place of the
  // test server's.
  const std::string url = path == "refused"
                              ? "http://127.0.0.1:" + std::to_string(tv::test::unusedLoopbackPort()) + "/list.txt"
                              : server_->url(path);

  // No post function is needed: fetch() hands its result straight back to the caller, and only
  // OpenURL goes through the queue.
  tv::CurlDownloader downloader(nullptr, c.timeout, c.maxBytes);
  const tv::Download d = downloader.fetch(url, 1);

  if (c.ok) {
    ASSERT_TRUE(d.ok) << d.error;
    // Compared apart from the contents so that a short or long document is reported by its two
    // sizes.
    EXPECT_EQ(d.bytes.size(), c.bytes().size());
    EXPECT_TRUE(d.bytes == c.bytes());  // not EXPECT_EQ: 50 MB would flood the log
  } else {
    EXPECT_FALSE(d.ok);
    EXPECT_TRUE(d.bytes.empty()) << "an error page must never be returned as the document";
    // Only a part is looked for, so a row may leave out details of the message such as the size
    // limit.
    EXPECT_NE(d.error.find(c.errorContains), std::string::npos) << d.error;
  }
}

// The numbers at a row's end are the deadline and then the cap. The large document gets 10 s to
// arrive. /bytes is 16 bytes against a cap of 10, and its length is known up front; /unannounced
// goes past 2500 without warning. The failing rows name empty() merely to fill the field, which is
// not read when ok is false.
INSTANTIATE_TEST_SUITE_P(
    Table, Downloads,
    testing::Values(Case{"binary_bytes_exactly", "/bytes", true, binary, ""},
                    Case{"empty_document", "/empty", true, empty, ""},
                    Case{"not_found", "/404", false, empty, "the server answered 404 Not Found"},
                    Case{"server_error", "/500", false, empty, "the server answered 500"},
                    Case{"not_modified_is_no_document", "/304", false, empty, "the server answered 304"},
                    Case{"cut_body", "/cut", false, empty, "cut off"},
                    Case{"silent_server", "/silent", false, empty, "the document did not arrive within 2 seconds"},
                    Case{"trickling_server", "/slow", false, empty, "the document did not arrive within 2 seconds"},
                    Case{"gzip_decoded", "/gzip", true, decoded, ""},
                    Case{"gzip_that_is_not", "/not-gzip", false, empty,
                         "the server sent the document compressed in a way that could not be read"},
                    Case{"unknown_encoding", "/unknown-encoding", false, empty,
                         "the server sent the document compressed in a way that could not be read"},
                    Case{"refused_port", "refused", false, empty, "connection refused"},
                    Case{"redirect_followed", "/redirect", true, binary, ""},
                    Case{"redirect_loop", "/loop", false, empty, "too many redirects"},
                    Case{"redirect_to_local_file", "/to-file", false, empty,
                         "the server sent the download on to a file:// address"},
                    Case{"redirect_to_device", "/to-device", false, empty,
                         "the server sent the download on to an address that is not http:// or https://"},
                    Case{"large_document", "/large", true, large, "", 10},
                    Case{"announced_over_cap", "/bytes", false, empty, "larger than", 2, 10},
                    Case{"unannounced_over_cap", "/unannounced", false, empty, "larger than", 2, 2500}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(DownloaderAddresses, SpacesAndUtf8AreEncodedOnTheWire) {
  setenv("no_proxy", "127.0.0.1", 1);
  TestServer server;
  tv::CurlDownloader downloader(nullptr, 5);
  // The space becomes %20 and each byte of the UTF-8 text its own escape: the four Thai code
  // points take three bytes each, so twelve escapes. Slashes and plain letters stay as they are.
  const tv::Download d = downloader.fetch(server.url("/echo/Night Movies/ช่อง.asx"), 1);
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.bytes, "/echo/Night%20Movies/%E0%B8%8A%E0%B9%88%E0%B8%AD%E0%B8%87.asx");
}

// A server that answers a request with bare text, no status line: what
// HTTP/0.9 did, and what a server of another protocol on the port does.
class BareTextServer {
 public:
  // The port is left at zero, so the system picks a free one and getsockname() tells which.
  BareTextServer() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Listening starts before the thread does, so a client may connect as soon as the constructor
    // returns; the connection waits in the backlog until accept() takes it.
    listen(fd_, 1);
    thread_ = std::thread([this] {
      // Serves a single connection and then ends. A negative result is how the thread leaves when
      // the destructor shuts the socket down before any client came.
      const int c = accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      // The request is read before answering: closing a socket with unread data can reset the
      // connection, and the client might then lose the text.
      char request[4096];
      (void)!read(c, request, sizeof request);
      static constexpr char kText[] = "One\r\nTwo\r\n";
      (void)!write(c, kText, sizeof kText - 1);
      close(c);
    });
  }
  ~BareTextServer() {
    // On Linux this wakes a thread still blocked in accept(), so that join() can return. The
    // descriptor is closed only after the join, so its number cannot be reused while the thread
    // may still use it.
    shutdown(fd_, SHUT_RDWR);
    thread_.join();
    close(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/list.txt"; }

 private:
  int fd_;
  int port_ = 0;
  std::thread thread_;
};

// Not a word about the address's scheme, which was http:// all along.
TEST(DownloaderAddresses, AnAnswerThatIsNotHttpIsNotUnderstood) {
  setenv("no_proxy", "127.0.0.1", 1);
  BareTextServer server;
  tv::CurlDownloader downloader(nullptr, 5);
  const tv::Download d = downloader.fetch(server.url(), 1);
  EXPECT_FALSE(d.ok);
  EXPECT_TRUE(d.bytes.empty());
  // The whole message is compared, so any added remark about the scheme would fail the test.
  EXPECT_EQ(d.error, "the server's answer was not understood");
}

TEST(DownloaderAddresses, OtherSchemesAndDataTypesAreRefused) {
  tv::CurlDownloader downloader(nullptr, 2);
  const tv::Download file = downloader.fetch("file:///etc/hostname", 1);
  EXPECT_FALSE(file.ok);
  EXPECT_TRUE(file.bytes.empty());
  EXPECT_EQ(file.error, "only http:// and https:// addresses can be downloaded");

  const tv::Download wrongType = downloader.fetch("http://127.0.0.1:1/", 0);
  EXPECT_FALSE(wrongType.ok);
  EXPECT_FALSE(wrongType.error.empty());
}

// Stands in for the UI thread's event queue: what the downloader posts waits
// here until the test runs it.
class PostedQueue {
 public:
  // The returned function keeps a pointer to this queue, so the queue must outlive the downloader
  // that holds it; the tests declare it first. It may be called from any thread, hence the lock.
  tv::CurlDownloader::Post post() {
    return [this](std::function<void()> f) {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(f));
      ready_.notify_all();
    };
  }
  // Runs the first posted function, waiting up to limit for it.
  bool runOne(std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    // A limit of zero does not wait: it runs what is already there or returns false.
    if (!ready_.wait_for(lock, limit, [this] { return !queue_.empty(); })) return false;
    std::function<void()> f = std::move(queue_.front());
    queue_.erase(queue_.begin());
    // Unlocked before the call, since the function may post again, and taking the same mutex twice
    // on one thread would deadlock.
    lock.unlock();
    f();
    return true;
  }
  std::size_t waiting() {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<std::function<void()>> queue_;
};

// OpenURL returns at once and the result comes back through the queue, on
// the thread that runs it.
TEST(DownloaderInBackground, HandsTheResultToTheQueue) {
  setenv("no_proxy", "127.0.0.1", 1);
  TestServer server;
  PostedQueue queue;
  tv::CurlDownloader downloader(queue.post(), 5);
  std::vector<tv::Download> results;
  std::thread::id ranOn;
  // No lock around results: the callbacks run inside runOne(), on this thread.
  downloader.OpenURL(server.url("/bytes"), 1, [&](tv::Download d) {
    ranOn = std::this_thread::get_id();
    results.push_back(std::move(d));
  });
  downloader.OpenURL(server.url("/404"), 1, [&](tv::Download d) { results.push_back(std::move(d)); });
  // Holds however fast the server answers, because nothing posted runs before runOne() is called.
  EXPECT_TRUE(results.empty());
  ASSERT_TRUE(queue.runOne(10s));
  ASSERT_TRUE(queue.runOne(10s));
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  // The two fetches may finish in either order, so the results are told apart by their outcome and
  // not by position.
  const bool firstOk = results[0].ok;
  const tv::Download& ok = firstOk ? results[0] : results[1];
  const tv::Download& missing = firstOk ? results[1] : results[0];
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.bytes, binary());
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("404"), std::string::npos);
}

// A downloader that goes away (the program ends) stops its waiting fetches
// at once, long before their deadline, and their results never arrive.
TEST(DownloaderInBackground, GoingAwayAbandonsWhatRuns) {
  setenv("no_proxy", "127.0.0.1", 1);
  TestServer server;
  PostedQueue queue;
  bool ran = false;
  // The 60 s deadline is far beyond the 10 s allowed below, so a fetch that merely ran into its
  // deadline could not pass for one that was stopped.
  auto downloader = std::make_unique<tv::CurlDownloader>(queue.post(), 60);
  downloader->OpenURL(server.url("/silent"), 1, [&](tv::Download) { ran = true; });
  downloader->OpenURL(server.url("/slow"), 1, [&](tv::Download) { ran = true; });
  // Both fetches must be under way first, or the downloader might be destroyed with nothing to
  // abandon.
  ASSERT_TRUE(server.holds(2)) << "the requests did not arrive";
  const auto start = std::chrono::steady_clock::now();
  // The step being timed: destroying the downloader has to end the /silent fetch, which the server
  // will not answer while it lives.
  downloader.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "waited for the fetches instead of stopping them";
  // Runs whatever was posted before or during the destruction, without waiting for more. Even then
  // neither callback may be reached.
  while (queue.runOne(0s)) {
  }
  EXPECT_FALSE(ran);
}

}  // namespace
