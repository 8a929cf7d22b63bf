// The embedded media player: plays an address with libvlc on a worker
// thread, hands its video to the window as frames to paint, draws its own
// control strip and shows every failure as status text, never as a dialog.
//
// Threads: every public member is called on the UI thread (the thread that
// created the component). libvlc runs on a worker thread and its own threads;
// what it reports reaches this object as queued calls on the UI thread.
#pragma once

#include "playback/media_player.h"
#include "playback/player/control_strip.h"
#include "playback/player/frame_buffer.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace tv {

class Cancellation;
class SerialWorker;
class StreamOpener;
class VlcEngine;
struct EngineEvent;

struct PlayerOptions {
  std::vector<std::string> vlcArgs;  // extra libvlc arguments (tests: "--aout=adummy")
  int openTimeoutMs = 15000;         // no first picture or progress by then: "cannot play"
  int reconnectTries = 5;            // a live stream that dropped after playing
  int reconnectDelayMs = 500;        // first back-off; doubles per try, at most 8 s
};

class PlayerComponent : public QObject, public MediaPlayer {
  Q_OBJECT

 public:
  enum class State { Idle, Opening, Buffering, Playing, Paused, Stopped, Reconnecting, CannotPlay };

  // Starts libvlc on the worker thread with volume 50, not muted. Plays
  // nothing until setURL(). Returns at once.
  explicit PlayerComponent(PlayerOptions options = {}, QObject* parent = nullptr);
  // Stops playback and libvlc; returns once no libvlc thread can call back.
  ~PlayerComponent() override;

  // Plays `url` (taken as given; made valid on the wire here) in place of
  // what played before. Returns at once. An empty address is "cannot play".
  // http and https addresses are read by our own client; every address a
  // server gave (playlist entries, redirects) must be a network stream, and
  // one that is not is skipped like one that cannot be opened.
  void setURL(const std::string& url, AddressOrigin origin) override;

  // Draws the current frame scaled into `area` above the control strip,
  // keeping the picture's aspect ratio (black bars), or black when there is
  // no picture, then the strip along the bottom of `area`. Logical pixels.
  void paint(QPainter& painter, const QRect& area);

  // Pointer input for the control strip; positions relative to the top-left
  // of the area last painted into, in logical pixels. A press starts a click
  // (acted on at the release over the same control) or a slider drag.
  void mousePress(QPointF pos, QSize area);
  void mouseMove(QPointF pos, QSize area, bool buttonHeld);
  void mouseRelease(QPointF pos, QSize area);

  // What the strip's controls do, for the keyboard and assistive technology.
  void togglePause();          // the play/pause button
  void stop();                 // the stop button
  void setMuted(bool muted);   // the mute button shows the new state
  void setVolume(int volume);  // 0..100
  void seek(double fraction);  // 0..1 of the length; only while there is a position bar
  // For the desktop's media controls: play() resumes a pause or opens the
  // address again after a stop; pause() pauses what plays. Otherwise nothing.
  void play();
  void pause();

  // Where the picture goes inside an area of this size (above the strip).
  QRect videoArea(QSize area) const;

  State state() const { return state_; }
  // "Opening…", "Buffering 40%", "Playing", "Paused", "Stopped", "Ended",
  // "Reconnecting (2/5)…", "Cannot play: <reason>"; "Playing (no sound
  // output)" when no sound device could be opened.
  QString statusText() const;
  QImage currentFrame() const;  // the last frame at the picture's size, RGB32; null if none
  qint64 framesShown() const;   // frames delivered since the last setURL()
  int volume() const { return volume_; }
  bool muted() const { return muted_; }
  // The play/pause button shows "pause": pressing it pauses.
  bool showsPause() const;
  // The stream can seek and its length is known: the strip shows a position bar.
  bool hasPositionBar() const;
  double position() const;  // 0..1 of the length; 0 without a position bar
  std::int64_t lengthMs() const { return lengthMs_; }

 signals:
  // Queued on the UI thread: the strip or the whole area is to be drawn again.
  void repaintNeeded();
  // Queued on the UI thread: a new frame is to be drawn; only videoArea() changed.
  void frameReady();
  // The status text names another state (not sent for each buffering percent).
  void statusChanged();

 private:
  void toEngine(std::function<void()> task);
  std::uint64_t newTicket();
  void start(bool freshStream);
  void onEvent(const EngineEvent& event);
  void onFrame();
  void onSubItems(std::uint64_t ticket, const std::vector<std::string>& items);
  // The input failed before libvlc saw it (any thread; handled on the UI thread).
  void fail(std::uint64_t ticket, std::string reason);
  void progressed();
  void itemFailed(const QString& reason);
  void itemEnded();
  void playNextQueued();
  void dropped();
  void cannotPlay(const QString& reason);
  void stopEngine();
  void setState(State state, QString reason = {});
  void noteStatus();  // logs a new status text and asks for a repaint
  void onWatchdog();
  void click(int part);
  QSize pictureSize() const;

  PlayerOptions options_;
  QImage strip_;         // the control strip as last drawn
  QRect stripRect_;      // where, inside the area
  StripView stripView_;  // showing what
  FrameBuffer frames_;
  std::unique_ptr<VlcEngine> engine_;     // lives and dies on the worker
  bool engineStarted_ = false;            // its creation has been posted
  std::unique_ptr<StreamOpener> opener_;  // our HTTP client, used on the worker
  std::shared_ptr<Cancellation> cancel_;  // ends the waits of the current input's network reads
  std::unique_ptr<SerialWorker> worker_;  // declared last among the libvlc side: destroyed first
  std::atomic<std::uint64_t> latestTicket_{0};
  std::atomic<bool> framePending_{false};

  State state_ = State::Idle;
  QString reason_;
  std::string root_;  // the address as given, to reopen after a drop
  AddressOrigin rootOrigin_ = AddressOrigin::Server;
  std::deque<std::string> pending_;  // playlist entries still to try
  std::uint64_t ticket_ = 0;         // the input that is ours now
  bool itemPlayed_ = false;          // the current input showed a picture or time went on
  std::int64_t lengthMs_ = 0, timeMs_ = 0;
  bool seekable_ = false;
  int bufferPercent_ = 0;
  int reconnectTry_ = 0;
  int entriesTried_ = 0;            // inputs opened for this address, playlists included
  QSize pictureSize_;
  bool noSound_ = false;  // no sound device: the picture plays without sound
  QString loggedStatus_;
  QTimer watchdog_, reconnect_;

  int volume_ = 50;
  bool muted_ = false;
  bool paused_ = false;
  int pressed_ = 0;             // StripPart under the press
  double dragFraction_ = -1;    // position bar thumb while dragged
};

}  // namespace tv
