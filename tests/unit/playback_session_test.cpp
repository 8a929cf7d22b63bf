// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/session/playback_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tv::Cause;
using tv::SessionState;

// Drives a PlaybackSession through scripted steps on a hand-moved clock, so scripts that span
// minutes run without waiting. A Rig turns each text step into a call on the session, and the
// session answers through the Recorder, whose log is compared with the expected one. The three
// share one FakeClock, so the times in the log and the session's deadlines agree. Engine events
// carry the ticket of the latest openInput, which ties them to the input open now. In scripts time
// moves in "wait" and "play" alone; the back-off test sets the clock itself.
class FakeClock : public tv::SessionClock {
 public:
  std::int64_t nowMs() const override { return now; }
  // Starts at 0, so the times in the expected logs are milliseconds since the script began.
  std::int64_t now = 0;
};

// Records what the session asked for: "1500 open a" (at the clock's time), "stop", "State: text".
class Recorder : public tv::SessionOutput {
 public:
  // Keeps a reference to the clock, not a copy: each log line must show the time at which the call
  // came, and the clock must outlive the recorder.
  explicit Recorder(const FakeClock& clock) : clock_(clock) {}
  // The ticket is kept because the session tells inputs apart by it, and later steps must speak
  // for the newest one. The unnamed flag is not logged, so the scripts say nothing about its
  // value.
  void openInput(const std::string& address, std::uint64_t ticket, bool) override {
    log.push_back(std::to_string(clock_.now) + " open " + address);
    ticket_ = ticket;
  }
  // Leaves the ticket as it was: an event sent after a stop still carries the number of the last
  // input opened.
  void stopInput() override { log.push_back(std::to_string(clock_.now) + " stop"); }
  // Each call adds a line, even when the status is the same as before, so a needless repeat breaks
  // the exact comparison. In SilentEntriesMoveOnAfterTheWatchdog, for example, "buffer 0" must add
  // nothing.
  void showStatus(const tv::SessionStatus& s) override { log.push_back(stateName(s.state) + ": " + s.text); }
  std::uint64_t ticket() const { return ticket_; }
  std::vector<std::string> log;

 private:
  static std::string stateName(SessionState s) {
    // The enum's value is the index, with no range check, so the names must stand in the order in
    // which SessionState declares its states, and a new state needs its name here.
    static const char* const kNames[] = {"Idle",   "Opening",      "Buffering", "Playing",
                                         "Paused", "Reconnecting", "Stopped",   "CannotPlay"};
    return kNames[static_cast<int>(s)];
  }
  const FakeClock& clock_;
  // Stays 0 until the session first opens an input; in the EmptyAddress case it never does.
  std::uint64_t ticket_ = 0;
};

// The words that "error" and "notice" steps may use. A word not listed here fails the step, so a
// script that needs another cause has to add it first.
const std::map<std::string, Cause> kCauses = {
    {"NotFound", Cause::NotFound},       {"Refused", Cause::Refused},
    {"ServerError", Cause::ServerError}, {"ConnectionRefused", Cause::ConnectionRefused},
    {"UnknownHost", Cause::UnknownHost}, {"Unsupported", Cause::Unsupported},
    {"NoSound", Cause::NoSound},         {"CannotOpen", Cause::CannotOpen},
    {"LocalFile", Cause::LocalFile},     {"NothingToPlay", Cause::NothingToPlay},
};

// The session on a fake clock and engine, driven by a script of steps:
//   open A | replay | stop             the user
//   frame | time MS | length MS | seekable | body | live | buffer PCT | pause | resume | end
//   (body, live: the HTTP response announced the body's length, or did not)
//   error CAUSE | notice CAUSE [NAME] | entries A refused:B …   the engine, for the input open now
//   stale end                          an end of the input before the one open now
//   wait MS                            the clock moves on; the host's timer fires at every wakeAt()
//   play MS                            it plays on for MS, time advancing each second
struct Rig {
  // The order of these members matters: the recorder takes the clock, and the session takes both.
  // They are built from top to bottom and destroyed the other way, so the session never holds a
  // reference to something already gone.
  FakeClock clock;
  Recorder out{clock};
  tv::PlaybackSession session;

  explicit Rig(tv::SessionOptions options = {}) : session(options, clock, out) {}

  // Moves the clock to the target in hops, stopping at each wakeAt() on the way, so timers fire at
  // their own time and not at the end of the wait. With a retry due at 500, "wait 8000" from 0
  // opens the input at 500 and then goes on to 8000, where the script's next step takes place.
  void advanceTo(std::int64_t target, bool playing) {
    while (true) {
      std::int64_t next = target;
      // A wake-up already overdue fires at the present time; without the max the clock would run
      // backwards. The loop relies on tick() clearing or moving a wake-up that is due, since one
      // that stayed put would hold the clock there for ever.
      if (auto wake = session.wakeAt(); wake && *wake < next) next = std::max(*wake, clock.now);
      // Playing adds a stop at least once a second, so the session sees steady progress and not
      // one long silence. The last hop is shorter if the target comes first.
      if (playing) next = std::min(next, clock.now + 1000);
      clock.now = next;
      // Told before tick(), so progress made at this moment counts before a stall deadline at the
      // same moment is judged. The position is simply the clock's time, which is why "time 4000"
      // after "play 4000" from 0 repeats the last position.
      if (playing) session.onTime(out.ticket(), clock.now);
      session.tick();
      // Tested after tick(), so a deadline exactly at the target still fires: "wait 500" is enough
      // for a retry due in 500 ms. Even "wait 0" ticks once.
      if (clock.now >= target) return;
    }
  }

  // Runs one line of a script. The first word picks the call and the rest is read by the branch
  // that needs it; an unknown word fails the test, so a misspelt step cannot pass unnoticed.
  void step(const std::string& line) {
    std::istringstream in(line);
    std::string word, arg;
    in >> word;
    // Taken before the session is called, because the call itself may open another input and
    // change the recorder's ticket.
    const std::uint64_t t = out.ticket();
    // Gives 0 when the number is missing or unreadable.
    auto number = [&in] {
      std::int64_t n = 0;
      in >> n;
      return n;
    };
    if (word == "open") {
      in >> arg;
      // With no address after the word, arg is still empty; the EmptyAddress case relies on this
      // to open "".
      session.open(arg);
    } else if (word == "replay") {
      session.replay();
    } else if (word == "stop") {
      session.stop();
    } else if (word == "frame") {
      session.onFrame(t);
    } else if (word == "time") {
      session.onTime(t, number());
    } else if (word == "length") {
      session.onLength(t, number());
    } else if (word == "seekable") {
      session.onSeekable(t, true);
    } else if (word == "body") {
      session.onBodyLength(t, true);
    } else if (word == "live") {
      session.onBodyLength(t, false);
    } else if (word == "buffer") {
      session.onBuffering(t, static_cast<int>(number()));
    } else if (word == "pause") {
      session.onPaused(t);
    } else if (word == "resume") {
      session.onPlaying(t);
    } else if (word == "end") {
      session.onEnded(t);
    } else if (word == "stale") {
      // Any ticket but the current one must be ignored. In EntriesGoOnInOrderPastOneThatFails this
      // comes just after c is opened; if it were heeded, c would end before its first picture.
      session.onEnded(t - 1);
    } else if (word == "error" || word == "notice") {
      // The name is optional and stays empty when the step gives none, as in "error NotFound";
      // "notice Unsupported QQQQ" passes QQQQ on to the status text.
      std::string cause, name;
      in >> cause >> name;
      // Leaves the step before at() below could throw for a word missing from the map.
      ASSERT_TRUE(kCauses.count(cause)) << cause;
      const tv::Failure f{kCauses.at(cause), name};
      word == "error" ? session.onError(t, f) : session.onNotice(t, f);
    } else if (word == "entries") {
      std::vector<tv::SessionEntry> entries;
      while (in >> arg) {
        // Searching backwards from position 0 can match only at the very start, so the same text
        // further inside an address does not mark it as refused.
        const bool refused = arg.rfind("refused:", 0) == 0;
        entries.push_back({refused ? arg.substr(8) : arg, refused ? Cause::LocalFile : Cause::None});
      }
      session.onEntries(t, entries);
    } else if (word == "wait") {
      // The number is a span from the present time, not a time of day on the fake clock: after
      // "wait 500", "wait 1000" ends at 1500.
      advanceTo(clock.now + number(), false);
    } else if (word == "play") {
      advanceTo(clock.now + number(), true);
    } else {
      FAIL() << "unknown step " << line;
    }
  }
};

// Lets a case join its opening steps to repeated ones. The left list is taken by value, so the
// caller's own list is left as it was.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Six rounds of three steps make 18 steps. In the case of the clip that ends at once, six is the
// first opening plus the five tries; in the playlist that names itself, the sixth round is the one
// that meets the depth limit.
std::vector<std::string> times(int n, const std::vector<std::string>& steps) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out = out + steps;
  return out;
}

// One script and the complete log it must produce. The name becomes part of the test's name, so it
// must be unique and made of letters, digits and underscores.
struct Case {
  const char* name;
  std::vector<std::string> steps;
  std::vector<std::string> log;
};

class Session : public ::testing::TestWithParam<Case> {};

TEST_P(Session, FollowsTheScript) {
  Rig rig;
  for (const std::string& s : GetParam().steps) {
    rig.step(s);
    // A fatal failure inside step() only returns from step(). Without this check the script would
    // run on after a bad step and bury the real message under a mismatch of the logs.
    if (::testing::Test::HasFatalFailure()) return;
  }
  // Compares number and order as well as text, so an extra stop or status fails just as a missing
  // one does.
  EXPECT_THAT(rig.out.log, ::testing::ElementsAreArray(GetParam().log));
}

// Defaults: 15 s to answer, 15 s of stall, 5 tries from 500 ms doubling to 8 s, 30 s of steady play.
INSTANTIATE_TEST_SUITE_P(
    Table, Session,
    ::testing::Values(
        Case{"ClipPlaysToItsEnd",
             {"open a", "length 3000", "frame", "play 3000", "end"},
             {"0 open a", "Opening: Opening…", "Playing: Playing", "3000 stop", "Stopped: Ended"}},
        Case{"EntriesGoOnInOrderPastOneThatFails",
             {"open p", "entries a b c", "error NotFound", "body", "frame", "play 2000", "end", "stale end", "seekable",
              "frame", "end"},
             {"0 open p", "Opening: Opening…", "0 open a", "Opening: Opening address 1 of 3…", "0 open b",
              "Opening: Not on the server; trying address 2 of 3…", "Playing: Playing", "2000 open c",
              "Opening: Opening address 3 of 3…", "Playing: Playing", "2000 stop", "Stopped: Ended"}},
        Case{"LiveDropIsReopenedWithBackoffUntilTheTriesRunOut",
             {"open a", "frame", "play 5000", "end", "wait 500", "error ConnectionRefused", "wait 1000",
              "error ConnectionRefused", "wait 2000", "buffer 0", "wait 15000", "wait 4000", "error ConnectionRefused",
              "wait 8000", "error ConnectionRefused"},
             {"0 open a",
              "Opening: Opening…",
              "Playing: Playing",
              "5000 stop",
              "Reconnecting: The stream was lost; reconnecting (1/5)…",
              "5500 open a",
              "5500 stop",
              "Reconnecting: The stream was lost; reconnecting (2/5)…",
              "6500 open a",
              "6500 stop",
              "Reconnecting: The stream was lost; reconnecting (3/5)…",
              "8500 open a",
              "23500 stop",
              "Reconnecting: The stream was lost; reconnecting (4/5)…",
              "27500 open a",
              "27500 stop",
              "Reconnecting: The stream was lost; reconnecting (5/5)…",
              "35500 open a",
              "35500 stop",
              "Stopped: The stream was lost"}},
        // What the HTTP response said outweighs what the engine guesses of a stream it reads through us.
        Case{"UnannouncedBodyIsLiveThoughTheEngineCanSeek",
             {"open a", "live", "seekable", "length 4000", "frame", "play 3000", "end"},
             {"0 open a", "Opening: Opening…", "Playing: Playing", "3000 stop",
              "Reconnecting: The stream was lost; reconnecting (1/5)…"}},
        Case{"AnnouncedBodyIsAClipThoughItsLengthIsUnknown",
             {"open a", "body", "frame", "play 3000", "end"},
             {"0 open a", "Opening: Opening…", "Playing: Playing", "3000 stop", "Stopped: Ended"}},
        Case{"ReopenedStreamThatPlaysAgainShowsPlaying",
             {"open a", "frame", "play 5000", "error CannotOpen", "wait 500", "buffer 30", "frame"},
             {"0 open a", "Opening: Opening…", "Playing: Playing", "5000 stop",
              "Reconnecting: The stream was lost; reconnecting (1/5)…", "5500 open a", "Playing: Playing"}},
        Case{"ClipOfUnknownLengthThatEndsAtOnceStopsAfterTheTries",
             std::vector<std::string>{"open a"} + times(6, {"frame", "end", "wait 8000"}),
             {"0 open a",
              "Opening: Opening…",
              "Playing: Playing",
              "0 stop",
              "Reconnecting: The stream was lost; reconnecting (1/5)…",
              "500 open a",
              "Playing: Playing",
              "8000 stop",
              "Reconnecting: The stream was lost; reconnecting (2/5)…",
              "9000 open a",
              "Playing: Playing",
              "16000 stop",
              "Reconnecting: The stream was lost; reconnecting (3/5)…",
              "18000 open a",
              "Playing: Playing",
              "24000 stop",
              "Reconnecting: The stream was lost; reconnecting (4/5)…",
              "28000 open a",
              "Playing: Playing",
              "32000 stop",
              "Reconnecting: The stream was lost; reconnecting (5/5)…",
              "40000 open a",
              "Playing: Playing",
              "40000 stop",
              "Stopped: The stream was lost"}},
        Case{"LongPlayStartsTheTriesAfresh",
             {"open a", "frame", "play 1000", "end", "wait 500", "frame", "play 29000", "end", "wait 1000", "frame",
              "play 30000", "end"},
             {"0 open a", "Opening: Opening…", "Playing: Playing", "1000 stop",
              "Reconnecting: The stream was lost; reconnecting (1/5)…", "1500 open a", "Playing: Playing", "30500 stop",
              "Reconnecting: The stream was lost; reconnecting (2/5)…", "31500 open a", "Playing: Playing",
              "61500 stop", "Reconnecting: The stream was lost; reconnecting (1/5)…"}},
        Case{"PauseIsNeitherStallNorPlayTime",
             {"open a", "frame", "end", "wait 500", "frame", "play 20000", "pause", "wait 60000", "resume", "play 9000",
              "end"},
             {"0 open a", "Opening: Opening…", "Playing: Playing", "0 stop",
              "Reconnecting: The stream was lost; reconnecting (1/5)…", "500 open a", "Playing: Playing",
              "Paused: Paused", "Playing: Playing", "89500 stop",
              "Reconnecting: The stream was lost; reconnecting (2/5)…"}},
        Case{"LiveStreamThatStallsIsReopened",
             {"open a", "frame", "play 4000", "wait 15000"},
             {"0 open a", "Opening: Opening…", "Playing: Playing", "19000 stop",
              "Reconnecting: The stream was lost; reconnecting (1/5)…"}},
        // The engine shows its last picture again and tells the same time while a stream is silent.
        Case{"LastPictureShownAgainIsNoProgress",
             {"open a", "frame", "play 4000", "wait 5000", "frame", "time 4000", "wait 5000", "frame", "time 4000",
              "wait 5000"},
             {"0 open a", "Opening: Opening…", "Playing: Playing", "19000 stop",
              "Reconnecting: The stream was lost; reconnecting (1/5)…"}},
        // Bytes that came and showed nothing are not silence; once a picture shows, they explain nothing.
        Case{"BytesWithNothingToPlay",
             {"open p", "entries a b", "notice NothingToPlay", "wait 15000", "body", "notice NothingToPlay", "frame",
              "wait 15000"},
             {"0 open p", "Opening: Opening…", "0 open a", "Opening: Opening address 1 of 2…", "15000 open b",
              "Opening: The stream holds no picture or sound; trying address 2 of 2…", "Playing: Playing", "30000 stop",
              "Stopped: The stream was lost"}},
        Case{"RefusedEntriesAreNeverOpened",
             {"open p", "entries refused:file:///etc/passwd b refused:v4l2://", "frame", "length 900", "end"},
             {"0 open p", "Opening: Opening…", "0 open b",
              "Opening: This playlist points to a local file; not played; trying address 2 of 3…", "Playing: Playing",
              "0 stop", "Stopped: This playlist points to a local file; not played"}},
        Case{"OnlyRefusedEntries",
             {"open p", "entries refused:file:///x.ts"},
             {"0 open p", "Opening: Opening…", "0 stop",
              "CannotPlay: Cannot play: this playlist points to a local file; not played"}},
        Case{"AllEntriesFail",
             {"open p", "entries a b c", "error NotFound", "error ServerError", "error UnknownHost"},
             {"0 open p", "Opening: Opening…", "0 open a", "Opening: Opening address 1 of 3…", "0 open b",
              "Opening: Not on the server; trying address 2 of 3…", "0 open c",
              "Opening: A server error; trying address 3 of 3…", "0 stop",
              "CannotPlay: Cannot play: no server by that name"}},
        Case{"SilentEntriesMoveOnAfterTheWatchdog",
             {"open p", "entries mms://a mms://b mms://c", "buffer 0", "wait 15000", "buffer 0", "wait 15000",
              "wait 15000"},
             {"0 open p", "Opening: Opening…", "0 open mms://a", "Opening: Opening address 1 of 3…",
              "15000 open mms://b", "Opening: No answer; trying address 2 of 3…", "30000 open mms://c",
              "Opening: No answer; trying address 3 of 3…", "45000 stop", "CannotPlay: Cannot play: no answer"}},
        Case{"FillingCacheIsAnAnswer",
             {"open a", "wait 10000", "buffer 20", "wait 10000", "buffer 60", "wait 10000", "frame"},
             {"0 open a", "Opening: Opening…", "Buffering: Buffering 20%", "Buffering: Buffering 60%",
              "Playing: Playing"}},
        Case{"PlaylistThatReadsAsNothing",
             {"open p", "end"},
             {"0 open p", "Opening: Opening…", "0 stop", "CannotPlay: Cannot play: the playlist could not be read"}},
        Case{"PlaylistNamingItselfEndsAtTheDepthLimit",
             std::vector<std::string>{"open p"} + times(6, {"entries p"}),
             {"0 open p", "Opening: Opening…", "0 open p", "0 open p", "0 open p", "0 open p", "0 open p", "0 stop",
              "CannotPlay: Cannot play: the playlist could not be read"}},
        Case{"LoggedCauseExplainsABareError",
             {"open a", "notice NotFound", "error CannotOpen"},
             {"0 open a", "Opening: Opening…", "0 stop", "CannotPlay: Cannot play: not on the server"}},
        Case{"UnplayableFormatIsNamedAndNotRetried",
             {"open a", "play 3000", "notice Unsupported QQQQ", "end"},
             {"0 open a", "Opening: Opening…", "Playing: Playing",
              "Playing: Playing; a format this player cannot play (QQQQ)", "3000 stop",
              "Stopped: A format this player cannot play (QQQQ)"}},
        Case{"NoSoundIsShownBesidePlaying",
             {"open a", "notice NoSound", "frame"},
             {"0 open a", "Opening: Opening…", "Playing: Playing; no sound output"}},
        Case{"StopEndsReconnecting",
             {"open a", "frame", "end", "stop", "wait 60000", "replay"},
             {"0 open a", "Opening: Opening…", "Playing: Playing", "0 stop",
              "Reconnecting: The stream was lost; reconnecting (1/5)…", "0 stop", "Stopped: Stopped", "60000 open a",
              "Opening: Opening…"}},
        Case{"EmptyAddress", {"open", "wait 60000"}, {"0 stop", "CannotPlay: Cannot play: no address"}}),
    [](const auto& info) { return std::string(info.param.name); });

// However many tries are allowed, the back-off doubles up to its cap and never wraps.
TEST(SessionBackoff, DoublesToItsCapWithoutOverflow) {
  tv::SessionOptions o;
  o.reconnectTries = 40;
  // This is 1073741824. Doubled once it is 2147483648, one more than INT_MAX, so the very first
  // doubling has to end at the cap; 32-bit arithmetic would wrap here.
  o.reconnectDelayMs = 1 << 30;
  o.maxReconnectDelayMs = INT_MAX;
  Rig rig(o);
  rig.session.open("a");
  // A picture must have shown first: only an input that has played is reopened when it ends. One
  // that ends before that cannot be played at all, as in PlaylistThatReadsAsNothing.
  rig.session.onFrame(rig.out.ticket());
  std::vector<std::int64_t> delays;
  // Each round ends the input, notes the delay, jumps to the wake-up and shows a picture again. No
  // time passes between that picture and the next end, so the steady play that would start the
  // tries afresh never builds up.
  for (int i = 0; i < 40; ++i) {
    rig.session.onEnded(rig.out.ticket());
    // Also guards the lines below, which read wakeAt() without asking whether it holds a value.
    ASSERT_EQ(rig.session.status().state, SessionState::Reconnecting);
    // Has to be read before the clock jumps, or the difference would be 0. The times are 64-bit
    // because 40 such delays add up to about 85 thousand million milliseconds.
    delays.push_back(*rig.session.wakeAt() - rig.clock.now);
    rig.clock.now = *rig.session.wakeAt();
    rig.session.tick();
    rig.session.onFrame(rig.out.ticket());
  }
  EXPECT_EQ(delays[0], 1 << 30);
  EXPECT_THAT(std::vector(delays.begin() + 1, delays.end()), ::testing::Each(INT_MAX));
  // The 41st end finds all 40 tries used, so the session gives up and does not plan another
  // opening.
  rig.session.onEnded(rig.out.ticket());
  EXPECT_EQ(rig.session.status().text, "The stream was lost");
}

}  // namespace
