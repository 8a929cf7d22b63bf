#include "playback/player/vlc_engine.h"

#include "playback/player/frame_buffer.h"
#include "playback/video/format_guess.h"

#include <vlc/vlc.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace tv {

struct VlcEngine::Shared {
  std::mutex mutex;
  std::uint64_t ticket = 0;
  std::string lastError;
  EventSink sink;
};

namespace {

// Headless and quiet: no window of libvlc's own, no on-screen text, no
// dialogs, nothing written to disk, no Lua (ASX is read by a C demuxer).
const char* const kBaseArgs[] = {
    "--quiet",        "--no-xlib",  "--no-video-title-show", "--no-osd",
    "--no-snapshot-preview", "--no-stats", "--no-media-library", "--no-lua",
    "--no-spu",       "--no-interact",
};

constexpr libvlc_event_e kEvents[] = {
    libvlc_MediaPlayerOpening,        libvlc_MediaPlayerBuffering,
    libvlc_MediaPlayerPlaying,        libvlc_MediaPlayerPaused,
    libvlc_MediaPlayerEndReached,     libvlc_MediaPlayerEncounteredError,
    libvlc_MediaPlayerTimeChanged,    libvlc_MediaPlayerLengthChanged,
    libvlc_MediaPlayerSeekableChanged,
};

}  // namespace

void VlcEngine::onLog(void* data, int level, const libvlc_log_t*, const char* fmt, std::va_list args) {
  if (level < LIBVLC_ERROR) return;  // the rest is noise for our status text
  char text[256];
  std::vsnprintf(text, sizeof text, fmt, args);
  auto* shared = static_cast<Shared*>(data);
  std::lock_guard lock(shared->mutex);
  if (shared->lastError.empty()) shared->lastError = text;  // the first one names the cause
}

VlcEngine::VlcEngine(const std::vector<std::string>& extraArgs, FrameBuffer& frames, EventSink sink)
    : shared_(std::make_unique<Shared>()), frames_(frames) {
  shared_->sink = std::move(sink);
  std::vector<const char*> argv(std::begin(kBaseArgs), std::end(kBaseArgs));
  for (const auto& a : extraArgs) argv.push_back(a.c_str());
  instance_ = libvlc_new(static_cast<int>(argv.size()), argv.data());
  if (!instance_) return;
  libvlc_log_set(instance_, &onLog, shared_.get());
  player_ = libvlc_media_player_new(instance_);
  if (!player_) return;
  libvlc_video_set_callbacks(player_, &onLock, nullptr, &onDisplay, this);
  libvlc_video_set_format_callbacks(player_, &onFormat, nullptr);
  libvlc_event_manager_t* events = libvlc_media_player_event_manager(player_);
  for (auto e : kEvents) libvlc_event_attach(events, e, &onEvent, this);
}

VlcEngine::~VlcEngine() {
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

void VlcEngine::play(const std::string& mrl, std::uint64_t ticket) {
  stop();
  {
    std::lock_guard lock(shared_->mutex);
    shared_->ticket = ticket;
    shared_->lastError.clear();
  }
  if (!player_) {
    post({.kind = EngineEvent::Kind::Error, .text = "the video library did not start"});
    return;
  }
  if (media_) libvlc_media_release(media_);
  media_ = libvlc_media_new_location(instance_, mrl.c_str());
  if (!media_) {
    post({.kind = EngineEvent::Kind::Error, .text = "invalid address"});
    return;
  }
  libvlc_media_player_set_media(player_, media_);
  if (libvlc_media_player_play(player_) != 0) {
    post({.kind = EngineEvent::Kind::Error, .text = takeError()});
    return;
  }
  libvlc_audio_set_volume(player_, volume_);
  libvlc_audio_set_mute(player_, muted_);
}

void VlcEngine::stop() {
  if (player_) libvlc_media_player_stop(player_);
}

void VlcEngine::setPaused(bool paused) {
  if (player_) libvlc_media_player_set_pause(player_, paused ? 1 : 0);
}

void VlcEngine::setVolume(int percent) {
  volume_ = percent;
  if (player_) libvlc_audio_set_volume(player_, percent);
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

std::string VlcEngine::takeError() {
  std::lock_guard lock(shared_->mutex);
  return std::exchange(shared_->lastError, {});
}

void VlcEngine::onEvent(const libvlc_event_t* e, void* opaque) {
  auto* self = static_cast<VlcEngine*>(opaque);
  using K = EngineEvent::Kind;
  switch (e->type) {
    case libvlc_MediaPlayerOpening: self->post({.kind = K::Opening}); break;
    case libvlc_MediaPlayerBuffering:
      self->post({.kind = K::Buffering, .percent = e->u.media_player_buffering.new_cache});
      break;
    case libvlc_MediaPlayerPlaying: self->post({.kind = K::Playing}); break;
    case libvlc_MediaPlayerPaused: self->post({.kind = K::Paused}); break;
    case libvlc_MediaPlayerEndReached: self->post({.kind = K::EndReached}); break;
    case libvlc_MediaPlayerEncounteredError:
      self->post({.kind = K::Error, .text = self->takeError()});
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
    default: break;
  }
}

unsigned VlcEngine::onFormat(void** opaque, char* chroma, unsigned* width, unsigned* height,
                             unsigned* pitches, unsigned* lines) {
  auto* self = static_cast<VlcEngine*>(*opaque);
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

void* VlcEngine::onLock(void* opaque, void** planes) { return static_cast<VlcEngine*>(opaque)->frames_.lock(planes); }

void VlcEngine::onDisplay(void* opaque, void* picture) { static_cast<VlcEngine*>(opaque)->frames_.display(picture); }

}  // namespace tv
