// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The embedded media player: the playback session (what to open, when to go
// on, reopen or give up, and the status in plain words) driven by libvlc on a
// worker thread. It hands its video to the windows as frames to paint (the
// views in platform/qt draw them and the control strip, through Player) and
// shows every failure as status text, never as a dialog. Streams are read
// through the StreamOpener it is given.
//
// Threads: every public member is called on the UI thread (the thread that
// created the component). libvlc runs on a worker thread and its own threads;
// the network opening (requests, playlists, their ENTRYREFs) runs on a second
// worker, so that a control never waits behind a server. What they report
// reaches this object as queued calls on the UI thread, where the session runs.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/media_player.h"
#include "model/player.h"
#include "playback/player/frame_buffer.h"
#include "playback/session/playback_session.h"

namespace tv {

class Cancellation;
class RemoteStream;
class SerialWorker;
class StreamOpener;
class VlcEngine;
struct EngineEvent;

struct PlayerOptions {
  // Reads every http and https address (playlists, media, manifests and
  // their segments) on the player's network worker. Required.
  std::shared_ptr<StreamOpener> streams;
  std::vector<std::string> vlcArgs = {};  // extra libvlc arguments (tests: "--aout=adummy")
  SessionOptions session = {};            // time-outs and reconnecting
};

class PlayerComponent : public QObject, public MediaPlayer, public Player, private SessionOutput, private SessionClock {
  Q_OBJECT

 public:
  using State = PlayerState;

  // Starts libvlc on the worker thread with volume 50, not muted. Plays
  // nothing until setURL(). Returns at once.
  explicit PlayerComponent(PlayerOptions options, QObject* parent = nullptr);
  // Stops playback and libvlc; returns once no libvlc thread can call back.
  ~PlayerComponent() override;

  // Plays `url` (taken as given; made valid on the wire here) in place of
  // what played before. Returns at once. An empty address is "cannot play".
  // http and https addresses are read by our own client; every address a
  // server gave (playlist entries, redirects) must be a network stream, and
  // one that is not is skipped like one that cannot be opened.
  void setURL(const std::string& url, AddressOrigin origin) override;

  // Player: what the strip's controls, the player's keys and the desktop's
  // media controls do. setPictureHeight() may be called on any thread.
  void togglePause() override;
  void stop() override;
  void setMuted(bool muted) override;
  void setVolume(int volume) override;
  void seek(double fraction) override;
  void setPictureHeight(int devicePixels) override;
  void play() override;
  void pause() override;

  State state() const override { return session_.status().state; }
  // Besides Player's: "Paused", "Stopped", "Ended", "The stream was lost;
  // reconnecting (2/5)…", "Not on the server; trying address 2 of 3…".
  std::string statusText() const override;
  QImage currentFrame() const;  // the last frame at the picture's size, RGB32; null if none
  // The last frame as decoded, shaped as libvlc reports the picture's size.
  PlayerFrame latestFrame() const override;
  qint64 framesShown() const;  // frames delivered since the last setURL()
  int volume() const override { return volume_; }
  // Asks libvlc, on its worker, for the volume it plays at (VlcEngine::volume);
  // `answer` gets it on the UI thread. volume() is what the strip shows; this
  // is what has reached libvlc.
  void askEngineVolume(std::function<void(int)> answer);
  bool muted() const override { return muted_; }
  bool showsPause() const override;
  bool hasPositionBar() const override;
  double position() const override;
  std::int64_t lengthMs() const override { return session_.lengthMs(); }
  // The signals below, told to Player's listeners as well.
  PlayerSubscription listen(PlayerEvents events) override { return listeners_.add(std::move(events)); }

 signals:
  // Queued on the UI thread: the strip or the whole area is to be drawn again.
  void repaintNeeded();
  // Queued on the UI thread: a new frame is to be drawn; only the picture changed.
  void frameReady();
  // The status names another state or says something new (not sent for each buffering percent).
  void statusChanged();

 private:
  // SessionOutput
  void openInput(const std::string& address, std::uint64_t ticket, bool fromPlaylist) override;
  void stopInput() override;
  void showStatus(const SessionStatus& status) override;
  // SessionClock
  std::int64_t nowMs() const override { return clock_.elapsed(); }

  void toEngine(std::function<void()> task);
  void onEvent(const EngineEvent& event);
  void onEnded(std::uint64_t input);
  // Hands the workers' findings about libvlc input `input` to the session, on the UI thread.
  void report(std::uint64_t input, std::function<void()> call);
  // On the network worker: opens a server's address and hands what it is to
  // libvlc as `input` (an adaptive stream on demand from `startMs` on).
  void fetchAndPlay(const std::string& address, std::uint64_t input, const std::shared_ptr<Cancellation>& cancel,
                    std::int64_t startMs);
  // Hands an opened stream to libvlc's worker (from the network worker).
  void playOnEngine(std::unique_ptr<RemoteStream> stream, std::shared_ptr<Cancellation> cancel, std::string demux,
                    std::string avformat, std::uint64_t input);
  void takeEntries(const std::vector<std::string>& addresses);
  void takeLength(std::int64_t lengthMs, std::int64_t startMs, bool seekable);
  void restartAt(std::int64_t ms);
  void onFrame();
  void learnPictureSize();
  // The shape to show `frame` in: the picture's size once libvlc knows it.
  QSize pictureSize(const FrameBuffer::Picture& frame) const;
  YuvColour colourOf(const FrameBuffer::Picture& frame) const;
  std::string shownStatus(const SessionStatus& status) const;
  void showStationTitle(const std::string& title);
  // After every call into the session: its timer fires when it has work next.
  void rearm();

  PlayerOptions options_;
  QElapsedTimer clock_;
  QTimer wake_;
  PlaybackSession session_;
  PlayerListeners listeners_;
  FrameBuffer frames_;
  std::unique_ptr<VlcEngine> engine_;          // lives and dies on the worker
  bool engineStarted_ = false;                 // its creation has been posted
  std::shared_ptr<Cancellation> cancel_;       // ends the current input's network waits and playlist reading
  std::unique_ptr<SerialWorker> worker_;       // libvlc's; declared last among the libvlc side: destroyed first
  std::unique_ptr<SerialWorker> network_;      // opens addresses; hands what plays to worker_
  std::atomic<std::uint64_t> latestInput_{0};  // the libvlc input the workers are to open; 0: none
  std::atomic<bool> framePending_{false};
  std::shared_ptr<std::atomic<int>> pictureHeight_ = std::make_shared<std::atomic<int>>(0);

  std::uint64_t ticket_ = 0;  // the input open now, as the session numbered it
  // The libvlc inputs, numbered here: one for each of the session's inputs,
  // and one more for each restart at a seek. Their events, frames and the
  // workers' findings carry it.
  std::uint64_t input_ = 0;
  std::string inputAddress_;  // the session's input as routed: opened again at a seek
  // An adaptive stream on demand: the player restarts it at each seek.
  struct OnDemand {
    std::int64_t lengthMs = 0;
    std::int64_t baseMs = 0;  // where in it the libvlc input now playing began
  };
  std::optional<OnDemand> onDemand_;
  AddressOrigin origin_ = AddressOrigin::Server;  // of the address given to setURL
  bool freshAddress_ = false;                     // the next input opened is a new address: its frames start afresh
  QSize pictureSize_;                             // as libvlc reports it; empty until it knows
  std::uint64_t sizeGeometry_ = 0;                // the frames' geometry it was learned for
  bool sizeAsked_ = false;                        // a question for it is on the worker
  SessionState shownState_ = SessionState::Idle;  // as statusChanged() last told it
  std::string shownText_;
  std::string loggedStatus_;
  std::string stationTitle_;  // a radio station's current title, plain and bounded
  int volume_ = 50;
  bool muted_ = false;
};

}  // namespace tv
