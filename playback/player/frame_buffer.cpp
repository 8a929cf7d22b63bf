#include "playback/player/frame_buffer.h"

#include <cstring>

namespace tv {

namespace {
// Far above any broadcast picture; guards the allocation against a bogus size.
constexpr unsigned kMaxSide = 8192;
}  // namespace

unsigned FrameBuffer::configure(unsigned width, unsigned height) {
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return 0;
  const unsigned pitch = (width * 4 + 31) & ~31u;
  std::lock_guard lock(mutex_);
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    pitch_ = pitch;
    decode_.assign(static_cast<std::size_t>(pitch) * height, 0);
  }
  return pitch_;
}

void* FrameBuffer::pixels() { return decode_.data(); }

void FrameBuffer::publish() {
  std::function<void()> notify;
  {
    std::lock_guard lock(mutex_);
    if (accepted_ == 0 || decode_.empty()) return;
    shownTicket_ = accepted_;
    const int w = static_cast<int>(width_), h = static_cast<int>(height_);
    if (shown_.width() != w || shown_.height() != h) shown_ = QImage(w, h, QImage::Format_RGB32);
    // bits() detaches first if the UI still holds a copy, so it never sees a torn picture.
    unsigned char* dst = shown_.bits();
    const auto dstPitch = static_cast<std::size_t>(shown_.bytesPerLine());
    for (int y = 0; y < h; ++y)
      std::memcpy(dst + y * dstPitch, decode_.data() + static_cast<std::size_t>(y) * pitch_,
                  static_cast<std::size_t>(w) * 4);
    count_.fetch_add(1, std::memory_order_relaxed);
    notify = notify_;
  }
  if (notify) notify();
}

void FrameBuffer::setNotifier(std::function<void()> notify) {
  std::lock_guard lock(mutex_);
  notify_ = std::move(notify);
}

void FrameBuffer::reset(std::uint64_t firstTicket) {
  std::lock_guard lock(mutex_);
  minTicket_ = firstTicket;
  accepted_ = 0;
  shownTicket_ = 0;
  shown_ = QImage();
  count_.store(0, std::memory_order_relaxed);
}

void FrameBuffer::accept(std::uint64_t ticket) {
  std::lock_guard lock(mutex_);
  accepted_ = ticket >= minTicket_ ? ticket : 0;
}

std::uint64_t FrameBuffer::shownTicket() const {
  std::lock_guard lock(mutex_);
  return shownTicket_;
}

QImage FrameBuffer::latest() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

std::int64_t FrameBuffer::count() const { return count_.load(std::memory_order_relaxed); }

}  // namespace tv
