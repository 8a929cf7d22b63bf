// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Small stand-ins for the services, recording what the handlers asked of them
// in one log, in order. Shared by the unit tests, the host's test and the
// sizing benchmark.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"

namespace tv::test {

// The channel host the rigs give the program; addresses in tests are literal.
inline constexpr std::string_view kHost = "channels.test:8470";

struct Log {
  std::vector<std::string> calls;
  // When set, each entry gets " | " and what this returns at the moment of the
  // call (a test's view of what the user could see then).
  std::function<std::string()> state;
  void add(std::string s) { calls.push_back(state ? s + " | " + state() : std::move(s)); }
};

// Answers from a list in turn; the last one repeats.
template <typename T>
const T& inTurn(const std::vector<T>& answers, std::size_t call) {
  return answers.at(std::min(call, answers.size() - 1));
}

class FakeSystem : public WindowSystem {
 public:
  explicit FakeSystem(Log& log) : log_(log) {}
  void clearClipboard() override { log_.add("clearClipboard"); }
  void setMousePointer(int shape) override {
    pointer = shape;
    log_.add("pointer " + std::to_string(shape));
  }
  void doEvents() override {
    log_.add("doEvents");
    if (duringEvents) duringEvents();
  }
  std::string appPath() override {
    log_.add("appPath");
    return inTurn(appPaths, appPathCalls++);
  }
  std::string dataPath() override { return dataFolder; }
  void endProgram() override {
    log_.add("end");
    ended = true;
  }
  bool ending() const override { return ended; }
  std::int32_t SetWindowPos(std::uintptr_t, std::intptr_t after, std::int32_t x, std::int32_t y, std::int32_t cx,
                            std::int32_t cy, std::uint32_t flags) override {
    log_.add("SetWindowPos " + std::to_string(after) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
             std::to_string(cx) + " " + std::to_string(cy) + " " + std::to_string(flags));
    return 1;
  }
  void showError(const std::string& title, const std::string& message) override {
    log_.add("showError " + title);
    errors.push_back(title + ": " + message);
  }
  // Runs the work and then done at once, from inside the call, unless held:
  // then both wait for finishAside().
  void runAside(AsideWork work, std::function<void()> done) override {
    log_.add("aside");
    auto job = [this, work = std::move(work), done = std::move(done)] {
      // As the program's own thread: work not begun when the program ends is dropped.
      if (ended) return;
      const std::atomic<bool> stop{false};
      work(stop);
      if (!ended) done();
    };
    if (holdAside)
      aside.push_back(std::move(job));
    else
      job();
  }
  // Runs the held jobs in turn (and those they give); false when none was held.
  bool finishAside() {
    if (aside.empty()) return false;
    while (!aside.empty()) {
      auto job = std::move(aside.front());
      aside.erase(aside.begin());
      job();
    }
    return true;
  }

  std::vector<std::string> appPaths{"/tmp"};
  std::string dataFolder = "/tmp/data";
  std::size_t appPathCalls = 0;
  int pointer = 0;
  std::vector<std::string> errors;  // "title: message"
  bool ended = false;
  // What the events pending at the pump do.
  std::function<void()> duringEvents;
  bool holdAside = false;
  std::vector<std::function<void()>> aside;

 private:
  Log& log_;
};

class FakePlayer : public MediaPlayer {
 public:
  explicit FakePlayer(Log& log) : log_(log) {}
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
  // Answers at once, from inside the call, unless held: then the answer waits for arrive().
  void OpenURL(const std::string& address, int type, DownloadDone done) override {
    log_.add("OpenURL " + address + " " + std::to_string(type));
    Download answer = inTurn(answers, calls++);
    if (!hold) return done(std::move(answer));
    pending = [done = std::move(done), answer = std::move(answer)] { done(answer); };
  }
  // The held download's answer arrives; false when none is running.
  bool arrive() {
    if (!pending) return false;
    auto deliver = std::move(pending);
    pending = nullptr;
    deliver();
    return true;
  }
  std::vector<Download> answers{Download{.ok = true, .bytes = "", .error = ""}};
  std::size_t calls = 0;
  bool hold = false;
  std::function<void()> pending;

 private:
  Log& log_;
};

// The services on one log.
struct Services {
  Log log;
  FakeSystem system{log};
  FakePlayer player{log};
  FakeDownloader downloader{log};
};

// The whole system on fakes, started as the program starts: built, loaded, shown.
struct Rig : Services {
  App app{system, player, downloader, kHost};
  Form& f = app.form();
  Router& r = app.router();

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
