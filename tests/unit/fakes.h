// Small stand-ins for the services, recording what the handlers asked of them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/app.h"

namespace tv::test {

// One list shared by the fakes of a rig, so a test can check the order of calls across different
// services.
struct Log {
  std::vector<std::string> calls;
  void add(std::string s) { calls.push_back(std::move(s)); }
};

class FakeSystem : public WindowSystem {
 public:
  explicit FakeSystem(Log& log) : log_(log) {}
  void clearClipboard() override { log_.add("clearClipboard"); }
  void setMousePointer(int shape) override { log_.add("pointer " + std::to_string(shape)); }
  void doEvents() override { log_.add("doEvents"); }
  // The path getters and ending() leave no log entry, so tests that compare the whole log need not
  // list them.
  std::string appPath() override { return dir; }
  std::string dataPath() override { return dir + "/data"; }
  // Records the request and raises the flag that ending() reports, but returns, so the test
  // process carries on.
  void endProgram() override {
    log_.add("end");
    ended = true;
  }
  bool ending() const override { return ended; }
  // The window handle is left out of the entry, which lists the remaining arguments in order, as
  // in "SetWindowPos -1 0 0 0 0 3".
  std::int32_t SetWindowPos(std::uintptr_t, std::intptr_t after, std::int32_t x, std::int32_t y, std::int32_t cx,
                            std::int32_t cy, std::uint32_t flags) override {
    log_.add("SetWindowPos " + std::to_string(after) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
             std::to_string(cx) + " " + std::to_string(cy) + " " + std::to_string(flags));
    return 1;
  }
  void showError(const std::string& title, const std::string&) override { log_.add("error " + title); }
  std::string dir = "/tmp";
  bool ended = false;

 private:
  Log& log_;
};

class FakePlayer : public MediaPlayer {
 public:
  explicit FakePlayer(Log& log) : log_(log) {}
  // The entry's prefix tells a typed address from others. The hook runs after the entry is added,
  // and is tested first because calling an empty std::function throws.
  void setURL(const std::string& url, AddressOrigin origin) override {
    log_.add((origin == AddressOrigin::Typed ? "typed URL " : "URL ") + url);
    if (onURL) onURL();
  }
  std::function<void()> onURL;

 private:
  Log& log_;
};

class FakeDownloader : public Downloader {
 public:
  explicit FakeDownloader(Log& log) : log_(log) {}
  // Answers at once, from inside the call.
  void OpenURL(const std::string& address, int type, DownloadDone done) override {
    log_.add("OpenURL " + address + " " + std::to_string(type));
    done(result);
  }
  // The answer to each download, a success with an empty body unless a test changes it beforehand.
  Download result{.ok = true, .bytes = "", .error = ""};

 private:
  Log& log_;
};

// The whole system on fakes, started as the program starts: built, loaded, shown.
struct Rig {
  // Members are built in this order: the fakes hold references to the log, the app is given the
  // fakes, and f and r refer into the app. Moving one above what it uses would read an object not
  // yet built.
  Log log;
  FakeSystem system{log};
  FakePlayer player{log};
  FakeDownloader downloader{log};
  App app{system, player, downloader};
  Form& f = app.form();
  Router& r = app.router();

  // With the default fakes, start-up must leave the log empty, since tests compare it from the
  // first entry.
  Rig() {
    app.load();
    app.resized();
  }
  // A press and release at a window point, as a click of the left button.
  void click(float x, float y, int button = 1) {
    r.press(button, 0, x, y);
    r.release(button, 0, x, y);
  }
  Element& operator[](std::string_view name) { return f[name]; }
};

}  // namespace tv::test
