// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/player/vlc_engine.h"

#include <vlc/vlc.h>

#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>

#include "playback/player/frame_buffer.h"
#include "playback/playlist/remote_stream.h"
#include "playback/playlist/ts_lead_in.h"
#include "playback/session/vlc_log_causes.h"
#include "playback/video/format_guess.h"

namespace tv {

struct VlcEngine::Shared {
  std::mutex mutex;
  std::uint64_t ticket = 0;
  std::vector<std::string> errors;  // the error lines the input logged, the first few
  EventSink sink;
  bool noSound = false;        // no output could be opened: later inputs play without sound
  bool noSoundPosted = false;  // said for the current input
  bool soundDropped = false;   // the owner switched to the silent output (dropSound)
  std::condition_variable soundSwitched;
};

namespace {

// Headless and quiet: no window of libvlc's own, no on-screen text, no
// dialogs, nothing written to disk, no Lua (ASX is read by a C demuxer).
const char* const kBaseArgs[] = {
    "--quiet",
    "--no-xlib",
    "--no-video-title-show",
    "--no-osd",
    "--no-snapshot-preview",
    "--no-stats",
    "--no-media-library",
    "--no-lua",
    "--no-spu",
    "--no-interact",
};

constexpr libvlc_event_e kEvents[] = {
    libvlc_MediaPlayerOpening,     libvlc_MediaPlayerBuffering,     libvlc_MediaPlayerPlaying,
    libvlc_MediaPlayerPaused,      libvlc_MediaPlayerEndReached,    libvlc_MediaPlayerEncounteredError,
    libvlc_MediaPlayerTimeChanged, libvlc_MediaPlayerLengthChanged, libvlc_MediaPlayerSeekableChanged,
};

// The error lines kept for the failure's cause; the first ones name it.
constexpr std::size_t kMaxErrorLines = 32;

// Bytes read with nothing shown yet that make "nothing in it plays" the
// likelier reason for an input that never shows a picture than "no answer".
constexpr std::uint64_t kBytesThatAnswer = 256 * 1024;

// The folder of the engine's own video output: beside the program, in the
// build tree for programs inside it, else where it was installed. libvlc
// reads VLC_PLUGIN_PATH once, when its first instance starts; this runs
// before main, while nothing else reads the environment. Without it libvlc's
// callback output plays, converting and copying every picture.
[[maybe_unused]] const bool kOutputFolderNamed = [] {
  constexpr const char* kFile = "libtelvane_output_plugin.so";
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path beside = error ? std::filesystem::path() : program.parent_path() / "vlc-plugins";
  const std::string buildTree = std::filesystem::path(TELVANE_VLC_PLUGINS_BUILDDIR).parent_path().string() + "/";
  const std::filesystem::path inBuildTree = program.string().starts_with(buildTree)
                                                ? std::filesystem::path(TELVANE_VLC_PLUGINS_BUILDDIR)
                                                : std::filesystem::path();
  for (const std::filesystem::path& folder : {beside, inBuildTree, std::filesystem::path(TELVANE_VLC_PLUGINS_LIBDIR)}) {
    if (folder.empty() || !std::filesystem::exists(folder / kFile, error)) continue;
    std::string paths = folder.string();
    if (const char* given = std::getenv("VLC_PLUGIN_PATH"); given && *given) paths += std::string(":") + given;
    return setenv("VLC_PLUGIN_PATH", paths.c_str(), 1) == 0;
  }
  return false;
}();

}  // namespace

void VlcEngine::onLog(void* data, int level, const libvlc_log_t* ctx, const char* fmt, std::va_list args) {
  if (level < LIBVLC_ERROR) return;  // the rest is noise for our status text
  const char* module = nullptr;
  libvlc_log_get_context(ctx, &module, nullptr, nullptr);
  // The memory input's sibling modules complain about every input they are
  // not made for; that is no cause.
  if (module && std::strcmp(module, "imem") == 0) return;
  auto* shared = static_cast<Shared*>(data);
  // Without a sound device the decoder asks for an output again for every
  // block of sound, and the sound library prints lines of its own each time.
  if (std::strcmp(fmt, "failed to create audio output") == 0) {
    EventSink sink;
    EngineEvent event{.kind = EngineEvent::Kind::NoSound};
    {
      std::lock_guard lock(shared->mutex);
      shared->noSound = true;
      if (!shared->noSoundPosted) {
        shared->noSoundPosted = true;
        event.ticket = shared->ticket;
        sink = shared->sink;
      }
    }
    if (sink) sink(std::move(event));
    // The decoder has a burst of blocks queued at the start, and each would
    // try again: it waits here (a moment at most) until the owner switched
    // the output, which it does on another thread.
    std::unique_lock lock(shared->mutex);
    shared->soundSwitched.wait_for(lock, std::chrono::milliseconds(200), [shared] { return shared->soundDropped; });
    return;
  }
  // Every other error line is read for a cause as it comes, and kept for the failure.
  char text[1024];
  std::vsnprintf(text, sizeof text, fmt, args);
  EngineEvent event{.kind = EngineEvent::Kind::Notice, .failure = classifyVlcLine(text)};
  EventSink sink;
  {
    std::lock_guard lock(shared->mutex);
    if (shared->errors.size() < kMaxErrorLines) shared->errors.emplace_back(text);
    if (event.failure.cause == Cause::None) return;
    event.ticket = shared->ticket;
    sink = shared->sink;
  }
  if (sink) sink(std::move(event));
}

VlcEngine::VlcEngine(const std::vector<std::string>& extraArgs, FrameBuffer& frames, EventSink sink)
    : shared_(std::make_unique<Shared>()), frames_(frames) {
  shared_->sink = std::move(sink);
  std::vector<const char*> argv(std::begin(kBaseArgs), std::end(kBaseArgs));
  for (const auto& a : extraArgs) argv.push_back(a.c_str());
  instance_ = libvlc_new(static_cast<int>(argv.size()), argv.data());
  if (!instance_) return;
  // What the sound server's mixer lists the stream as, instead of libvlc's own name and icon.
  libvlc_set_user_agent(instance_, "Telvane", "Telvane/" TELVANE_VERSION);
  libvlc_set_app_id(instance_, "org.telvane.Telvane", TELVANE_VERSION, "telvane");
  libvlc_log_set(instance_, &onLog, shared_.get());
  player_ = libvlc_media_player_new(instance_);
  if (!player_) return;
  libvlc_video_set_callbacks(player_, &onLock, nullptr, &onDisplay, const_cast<telvane_direct_sink*>(&sink_));
  libvlc_video_set_format_callbacks(player_, &onFormat, nullptr);
  libvlc_event_manager_t* events = libvlc_media_player_event_manager(player_);
  for (auto e : kEvents) libvlc_event_attach(events, e, &onEvent, this);
}

VlcEngine::~VlcEngine() {
  if (streamCancel_) streamCancel_->cancel();
  if (player_) {
    libvlc_media_player_stop(player_);
    libvlc_event_manager_t* events = libvlc_media_player_event_manager(player_);
    for (auto e : kEvents) libvlc_event_detach(events, e, &onEvent, this);
    libvlc_media_player_release(player_);
  }
  if (media_) libvlc_media_release(media_);
  if (instance_) {
    libvlc_log_unset(instance_);
    libvlc_release(instance_);
  }
}

// What both ways of opening an input start with: the old input stopped and
// released, the events from now on this ticket's. False when libvlc never
// started (the failure is already posted).
bool VlcEngine::beginInput(std::uint64_t ticket) {
  stop();
  {
    std::lock_guard lock(shared_->mutex);
    shared_->ticket = ticket;
    shared_->errors.clear();
    shared_->noSoundPosted = false;
  }
  if (!player_) {
    post({.kind = EngineEvent::Kind::Error, .failure = {Cause::NoEngine}});
    return false;
  }
  if (media_) libvlc_media_release(media_);
  media_ = nullptr;
  return true;
}

void VlcEngine::play(const std::string& mrl, std::uint64_t ticket, const std::string& demux) {
  if (!beginInput(ticket)) return;
  media_ = libvlc_media_new_location(instance_, mrl.c_str());
  if (!media_) {
    post({.kind = EngineEvent::Kind::Error, .failure = {Cause::BadAddress}});
    return;
  }
  start(demux, {});
}

void VlcEngine::playStream(std::unique_ptr<RemoteStream> stream, std::shared_ptr<Cancellation> cancel,
                           const std::string& demux, const std::string& avformat, std::uint64_t ticket) {
  if (!beginInput(ticket)) return;
  // libvlc probes every stream for archives before its demultiplexer sees it
  // (and no option turns that off); a TS can be given a head no probe takes.
  // Of the other containers' heads only tar's magic, at byte 257, can also be
  // an archive's: such a stream is not handed to libarchive.
  const std::string_view head = demux == "ts" ? std::string_view() : stream->peek(262);
  if (head.size() >= 262 && head.substr(257, 5) == "ustar") {
    post({.kind = EngineEvent::Kind::Error, .failure = {Cause::LooksLikeArchive}});
    return;
  }
  stream_ = demux == "ts" ? std::make_unique<TsLeadIn>(std::move(stream)) : std::move(stream);
  streamCancel_ = std::move(cancel);
  streamBytes_ = 0;
  media_ = libvlc_media_new_callbacks(instance_, &onStreamOpen, &onStreamRead, &onStreamSeek, &onStreamClose, this);
  if (!media_) {
    post({.kind = EngineEvent::Kind::Error, .failure = {Cause::NoEngine}});
    return;
  }
  start(demux, avformat);
}

void VlcEngine::start(const std::string& demux, const std::string& avformat) {
  if (!demux.empty()) libvlc_media_add_option(media_, (":demux=" + demux).c_str());
  if (!avformat.empty()) libvlc_media_add_option(media_, (":avformat-format=" + avformat).c_str());
  bool noSound = false;
  {
    std::lock_guard lock(shared_->mutex);
    noSound = shared_->noSound;
  }
  if (noSound) libvlc_media_add_option(media_, ":no-audio");
  libvlc_media_player_set_media(player_, media_);
  if (libvlc_media_player_play(player_) != 0) {
    post({.kind = EngineEvent::Kind::Error, .failure = takeFailure()});
    return;
  }
  libvlc_audio_set_volume(player_, volume_);
  libvlc_audio_set_mute(player_, muted_);
  if (noSound) post({.kind = EngineEvent::Kind::NoSound});
}

// The callbacks run on libvlc's input thread, which stop() ends before
// stream_ goes.
int VlcEngine::onStreamOpen(void* opaque, void** data, std::uint64_t* size) {
  auto* self = static_cast<VlcEngine*>(opaque);
  // libvlc may open the media again; the stream starts over then.
  if (!self->stream_->seek(0)) return -1;
  *data = self;
  *size = self->stream_->size().value_or(UINT64_MAX);
  return 0;
}

ssize_t VlcEngine::onStreamRead(void* data, unsigned char* buffer, std::size_t length) {
  auto* self = static_cast<VlcEngine*>(data);
  const std::ptrdiff_t n = self->stream_->read(reinterpret_cast<char*>(buffer), length);
  if (n > 0) {
    const bool crossed = self->streamBytes_ < kBytesThatAnswer;
    self->streamBytes_ += static_cast<std::uint64_t>(n);
    // The session keeps this only while nothing has played.
    if (crossed && self->streamBytes_ >= kBytesThatAnswer)
      self->post({.kind = EngineEvent::Kind::Notice, .failure = {Cause::NothingToPlay}});
  }
  return n;
}

// A seek the server would not follow says why: the demultiplexer that asked
// then fails with no words of its own.
int VlcEngine::onStreamSeek(void* data, std::uint64_t offset) {
  auto* self = static_cast<VlcEngine*>(data);
  if (self->stream_->seek(offset)) return 0;
  if (self->stream_->error().fault == StreamFault::WrongPart)
    self->post({.kind = EngineEvent::Kind::Notice, .failure = {Cause::WrongPart}});
  return -1;
}

void VlcEngine::onStreamClose(void*) {}  // the stream is ours; it goes with the next input

void VlcEngine::stop() {
  // A read waiting on the network would hold up libvlc's stop.
  if (streamCancel_) streamCancel_->cancel();
  if (player_) libvlc_media_player_stop(player_);
  stream_.reset();  // libvlc's input is gone: nothing reads it any more
  streamCancel_.reset();
}

void VlcEngine::dropSound() {
  // The silent output takes the place of the one that failed at once, for
  // what plays now; later inputs are not decoded for sound at all.
  if (player_) libvlc_audio_output_set(player_, "adummy");
  {
    std::lock_guard lock(shared_->mutex);
    shared_->soundDropped = true;
  }
  shared_->soundSwitched.notify_all();
}

void VlcEngine::setPaused(bool paused) {
  if (player_) libvlc_media_player_set_pause(player_, paused ? 1 : 0);
}

void VlcEngine::setVolume(int percent) {
  volume_ = percent;
  if (player_) libvlc_audio_set_volume(player_, percent);
}

int VlcEngine::volume() const {
  const int applied = player_ ? libvlc_audio_get_volume(player_) : -1;
  return applied >= 0 ? applied : volume_;
}

void VlcEngine::setMuted(bool muted) {
  muted_ = muted;
  if (player_) libvlc_audio_set_mute(player_, muted ? 1 : 0);
}

void VlcEngine::seek(float fraction) {
  if (player_ && libvlc_media_player_is_seekable(player_)) libvlc_media_player_set_position(player_, fraction);
}

std::pair<unsigned, unsigned> VlcEngine::pictureSize() const {
  unsigned w = 0, h = 0;
  if (player_ && libvlc_video_get_size(player_, 0, &w, &h) != 0) return {0, 0};
  return {w, h};
}

std::vector<std::string> VlcEngine::subItems() const {
  std::vector<std::string> out;
  if (!media_) return out;
  libvlc_media_list_t* list = libvlc_media_subitems(media_);
  if (!list) return out;
  libvlc_media_list_lock(list);
  const int n = libvlc_media_list_count(list);
  for (int i = 0; i < n; ++i) {
    libvlc_media_t* item = libvlc_media_list_item_at_index(list, i);
    if (!item) continue;
    if (char* mrl = libvlc_media_get_mrl(item)) {
      out.emplace_back(mrl);
      libvlc_free(mrl);
    }
    libvlc_media_release(item);
  }
  libvlc_media_list_unlock(list);
  libvlc_media_list_release(list);
  return out;
}

void VlcEngine::post(EngineEvent event) {
  EventSink sink;
  {
    std::lock_guard lock(shared_->mutex);
    event.ticket = shared_->ticket;
    sink = shared_->sink;
  }
  if (sink) sink(std::move(event));
}

Failure VlcEngine::takeFailure() {
  std::lock_guard lock(shared_->mutex);
  const std::vector<std::string_view> lines(shared_->errors.begin(), shared_->errors.end());
  Failure best = classifyVlcLines(lines);
  shared_->errors.clear();
  return best;
}

void VlcEngine::onEvent(const libvlc_event_t* e, void* opaque) {
  auto* self = static_cast<VlcEngine*>(opaque);
  using K = EngineEvent::Kind;
  switch (e->type) {
    case libvlc_MediaPlayerOpening:
      self->post({.kind = K::Opening});
      break;
    case libvlc_MediaPlayerBuffering:
      self->post({.kind = K::Buffering, .percent = e->u.media_player_buffering.new_cache});
      break;
    case libvlc_MediaPlayerPlaying:
      self->post({.kind = K::Playing});
      break;
    case libvlc_MediaPlayerPaused:
      self->post({.kind = K::Paused});
      break;
    case libvlc_MediaPlayerEndReached:
      self->post({.kind = K::EndReached});
      break;
    case libvlc_MediaPlayerEncounteredError:
      self->post({.kind = K::Error, .failure = self->takeFailure()});
      break;
    case libvlc_MediaPlayerTimeChanged:
      self->post({.kind = K::TimeChanged, .ms = e->u.media_player_time_changed.new_time});
      break;
    case libvlc_MediaPlayerLengthChanged:
      self->post({.kind = K::LengthChanged, .ms = e->u.media_player_length_changed.new_length});
      break;
    case libvlc_MediaPlayerSeekableChanged:
      self->post({.kind = K::SeekableChanged, .flag = e->u.media_player_seekable_changed.new_seekable != 0});
      break;
    default:
      break;
  }
}

unsigned VlcEngine::onFormat(void** opaque, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                             unsigned* lines) {
  auto* self = static_cast<VlcEngine*>(static_cast<const telvane_direct_sink*>(*opaque)->owner);
  // Hardware-decoding probes (VA-API, VDPAU surfaces) come first; refusing
  // them makes libvlc fall back to software decoding into planes we can read.
  if (std::memcmp(chroma, "VA", 2) == 0 || std::memcmp(chroma, "VD", 2) == 0) return 0;
  // The decoder's own planes, as they are: J420 is 4:2:0 at full range, and
  // everything else is asked for as I420 (which costs libvlc a conversion only
  // for the rare streams that are not 4:2:0 already).
  const bool fullRange = std::memcmp(chroma, "J420", 4) == 0;
  std::memcpy(chroma, fullRange ? "J420" : "I420", 4);
  // No libvlc call may be made from here, and the picture's own size is not
  // known yet: the padded size libvlc offers is narrowed to the picture in it.
  const FrameSize picture = pictureInBuffer({*width, *height});
  const unsigned count = self->frames_.configure(picture.width, picture.height, fullRange, pitches, lines);
  if (count == 0) return 0;
  *width = picture.width;
  *height = picture.height;
  return count;
}

namespace {
VlcEngine* owner(void* opaque) {
  return static_cast<VlcEngine*>(static_cast<const telvane_direct_sink*>(opaque)->owner);
}
}  // namespace

void* VlcEngine::onLock(void* opaque, void** planes) { return owner(opaque)->frames_.lock(planes); }

void VlcEngine::onDisplay(void* opaque, void* picture) { owner(opaque)->frames_.display(picture); }

void VlcEngine::onDirect(void* self, const telvane_direct_picture* in) {
  picture_t* const handle = in->handle;
  const auto release = in->release;
  const std::shared_ptr<DecodedPicture> picture(new DecodedPicture{}, [handle, release](DecodedPicture* p) {
    delete p;
    release(handle);
  });
  picture->planes = {in->planes[0],  in->planes[1],  in->planes[2],  in->pitches[0],
                     in->pitches[1], in->pitches[2], int(in->width), int(in->height)};
  picture->fullRange = in->full_range != 0;
  static_cast<VlcEngine*>(self)->frames_.publish(picture);
}

}  // namespace tv
