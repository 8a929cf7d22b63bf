// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The only file that talks to libvlc: one libvlc instance with one media
// player, rendering video through callbacks into a FrameBuffer and turning
// libvlc's events and log into EngineEvents. No log text leaves it: each
// error line is read for a cause (vlc_log_causes.h), and the one that names
// the input's failure best goes with its Error.
//
// Threads: construct, destroy and call every method from one thread of the
// caller's choice (the player's worker thread): play() and stop() may take a
// few milliseconds. Events and frames arrive on libvlc's own threads.
#pragma once

#include <sys/types.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "playback/player/direct_output.h"
#include "playback/session/causes.h"

struct libvlc_instance_t;
struct libvlc_media_player_t;
struct libvlc_media_t;
struct libvlc_event_t;
struct vlc_log_t;
typedef struct vlc_log_t libvlc_log_t;

namespace tv {

class Cancellation;
class FrameBuffer;
class RemoteStream;

struct EngineEvent {
  enum class Kind {
    Opening,
    Buffering,  // percent: cache fill 0..100
    Playing,
    Paused,
    EndReached,       // the input ended (or was a playlist that is now parsed)
    Error,            // failure: the cause the input's logged errors name best, or none
    Notice,           // failure: a cause one logged error names, while the input goes on
    TimeChanged,      // ms: play time
    LengthChanged,    // ms: duration, 0 when unknown (live)
    SeekableChanged,  // flag
    NoSound           // no sound output could be opened; the picture plays on without sound
  };
  Kind kind;
  std::uint64_t ticket = 0;  // the play() this event belongs to
  float percent = 0;
  std::int64_t ms = 0;
  bool flag = false;
  Failure failure{};
};

class VlcEngine {
 public:
  // Called on a libvlc thread; must not block and must not call back into
  // the engine (libvlc forbids it from inside its callbacks).
  using EventSink = std::function<void(EngineEvent)>;

  // Creates the instance with the headless, quiet arguments plus `extraArgs`.
  // On failure (e.g. an unknown argument) the engine is not ok(): play() then
  // reports an Error event at once and every other call does nothing.
  VlcEngine(const std::vector<std::string>& extraArgs, FrameBuffer& frames, EventSink sink);
  ~VlcEngine();  // stops playback and releases libvlc
  VlcEngine(const VlcEngine&) = delete;
  VlcEngine& operator=(const VlcEngine&) = delete;

  bool ok() const { return player_ != nullptr; }

  // Stops what plays and starts `mrl` (already valid on the wire). Events of
  // this input carry `ticket`. Volume and mute are applied to it. `demux`,
  // when given, is the only demultiplexer libvlc may use for it.
  void play(const std::string& mrl, std::uint64_t ticket, const std::string& demux = {});
  // The same for a stream our own client already opened: libvlc reads its
  // bytes through callbacks, read by `demux` alone (with `avformat` the
  // format, when demux is "avformat"), so that libvlc itself never opens an
  // address or probes the bytes with readers that fetch addresses on their
  // own. `cancel` ends a read that waits on the network when stop() comes.
  void playStream(std::unique_ptr<RemoteStream> stream, std::shared_ptr<Cancellation> cancel, const std::string& demux,
                  const std::string& avformat, std::uint64_t ticket);
  // Stops playback; returns once no frame or event of the old input can come.
  void stop();
  // After a NoSound event: switches what plays to a silent output, so that
  // libvlc stops trying to open a device for every block of sound (and the
  // sound library stops printing why); later inputs are played without sound.
  void dropSound();
  void setPaused(bool paused);
  void setVolume(int percent);  // 0..100
  // libvlc's own volume while it has a sound output; between inputs, the one
  // the next input starts with.
  int volume() const;
  void setMuted(bool muted);
  void seek(float fraction);  // 0..1 of the duration; ignored if not seekable
  // The addresses of the entries a playlist input found (an ASX's entries),
  // in order; empty for a plain stream. Call after its EndReached.
  std::vector<std::string> subItems() const;
  // The picture's own width and height as libvlc shows it, {0, 0} until
  // libvlc knows it (a few frames into a stream): the shape to show frames
  // in, whose own size is guessed before libvlc knows (pictureInBuffer).
  std::pair<unsigned, unsigned> pictureSize() const;

 private:
  static void onEvent(const libvlc_event_t* event, void* self);
  static unsigned onFormat(void** opaque, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                           unsigned* lines);
  static void* onLock(void* opaque, void** planes);
  static void onDisplay(void* opaque, void* picture);
  static void onDirect(void* owner, const telvane_direct_picture* picture);
  static void onLog(void* shared, int level, const libvlc_log_t* ctx, const char* fmt, std::va_list args);
  static int onStreamOpen(void* opaque, void** data, std::uint64_t* size);
  static ssize_t onStreamRead(void* data, unsigned char* buffer, std::size_t length);
  static int onStreamSeek(void* data, std::uint64_t offset);
  static void onStreamClose(void* data);
  bool beginInput(std::uint64_t ticket);                              // stops, takes the ticket; false: no libvlc
  void start(const std::string& demux, const std::string& avformat);  // plays media_
  void post(EngineEvent event);
  Failure takeFailure();

  struct Shared;  // what the libvlc threads touch, behind a mutex
  std::unique_ptr<Shared> shared_;
  FrameBuffer& frames_;
  // The video callbacks' opaque pointer, by which the engine's own output
  // (direct_output.h) knows it may hand pictures over.
  const telvane_direct_sink sink_{TELVANE_DIRECT_TAG, this, &onDirect};
  libvlc_instance_t* instance_ = nullptr;
  libvlc_media_player_t* player_ = nullptr;
  libvlc_media_t* media_ = nullptr;
  std::unique_ptr<RemoteStream> stream_;  // what media_ reads, when it is ours
  std::uint64_t streamBytes_ = 0;         // read by libvlc from stream_ (its input thread only)
  std::shared_ptr<Cancellation> streamCancel_;
  int volume_ = 50;
  bool muted_ = false;
};

}  // namespace tv
