// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/player/frame_buffer.h"

namespace tv {

namespace {
// Far above any broadcast picture; guards the allocation against a bogus size.
constexpr unsigned kMaxSide = 8192;
// One picture being written, the latest, and the one the UI may still be
// converting: with three, a free one is always there.
constexpr std::size_t kPictures = 3;
// Pitches and line counts as libvlc recommends them, for its optimised copies.
constexpr unsigned align32(unsigned n) { return (n + 31) & ~31u; }
}  // namespace

unsigned FrameBuffer::configure(unsigned width, unsigned height, bool fullRange, unsigned pitches[3],
                                unsigned lines[3]) {
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return 0;
  const unsigned cw = (width + 1) / 2, ch = (height + 1) / 2;
  std::lock_guard lock(mutex_);
  if (width != width_ || height != height_ || fullRange != fullRange_) {
    width_ = width;
    height_ = height;
    fullRange_ = fullRange;
    pitches_[0] = align32(width);
    pitches_[1] = pitches_[2] = align32(cw);
    lines_[0] = align32(height);
    lines_[1] = lines_[2] = align32(ch);
    ++geometry_;
    // Pictures still held (the latest, one being converted) live on with their old size.
    pool_.clear();
    writing_.reset();
    for (std::size_t i = 0; i < kPictures; ++i) pool_.push_back(makePicture());
  }
  for (int i = 0; i < 3; ++i) {
    pitches[i] = pitches_[i];
    lines[i] = lines_[i];
  }
  return static_cast<unsigned>(pool_.size());
}

std::shared_ptr<FrameBuffer::Picture> FrameBuffer::makePicture() const {
  auto p = std::make_shared<Picture>();
  const std::size_t y = std::size_t(pitches_[0]) * lines_[0], c = std::size_t(pitches_[1]) * lines_[1];
  p->bytes.assign(y + 2 * c, 0);
  p->planes = {p->bytes.data(),  p->bytes.data() + y, p->bytes.data() + y + c,
               int(pitches_[0]), int(pitches_[1]),    int(pitches_[2]),
               int(width_),      int(height_)};
  p->fullRange = fullRange_;
  return p;
}

void* FrameBuffer::lock(void* planes[3]) {
  std::lock_guard lock(mutex_);
  writing_.reset();
  // Held by the pool alone: neither the latest nor in the UI's hands.
  for (const auto& p : pool_)
    if (p.use_count() == 1) {
      // Pairs with the release of the UI's last reference: its reads are over.
      std::atomic_thread_fence(std::memory_order_acquire);
      writing_ = p;
      break;
    }
  if (!writing_) {
    // The UI held an old picture a moment longer than a frame: one more
    // (at most one per holder, and the UI holds one at a time).
    pool_.push_back(makePicture());
    writing_ = pool_.back();
  }
  const YuvPlanes& p = writing_->planes;
  planes[0] = const_cast<std::uint8_t*>(p.y);
  planes[1] = const_cast<std::uint8_t*>(p.u);
  planes[2] = const_cast<std::uint8_t*>(p.v);
  return writing_.get();
}

void FrameBuffer::display(void* picture) {
  std::function<void()> notify;
  {
    std::lock_guard lock(mutex_);
    if (!writing_ || writing_.get() != picture) return;
    auto done = std::move(writing_);
    if (accepted_ == 0) return;
    done->serial = ++serial_;
    latest_ = std::move(done);
    shownTicket_ = accepted_;
    count_.fetch_add(1, std::memory_order_relaxed);
    notify = notify_;
  }
  if (notify) notify();
}

void FrameBuffer::publish(std::shared_ptr<Picture> picture) {
  const YuvPlanes& p = picture->planes;
  const int cw = (p.width + 1) / 2;
  if (!p.y || !p.u || !p.v || p.width <= 0 || p.height <= 0 || p.width > int(kMaxSide) || p.height > int(kMaxSide) ||
      p.yStride < p.width || p.uStride < cw || p.vStride < cw)
    return;
  std::function<void()> notify;
  {
    std::lock_guard lock(mutex_);
    if (accepted_ == 0) return;
    if (p.width != publishedWidth_ || p.height != publishedHeight_) {
      publishedWidth_ = p.width;
      publishedHeight_ = p.height;
      ++geometry_;
    }
    picture->serial = ++serial_;
    latest_ = std::move(picture);
    shownTicket_ = accepted_;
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
  latest_.reset();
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

std::shared_ptr<const FrameBuffer::Picture> FrameBuffer::latest() const {
  std::lock_guard lock(mutex_);
  return latest_;
}

std::uint64_t FrameBuffer::geometry() const {
  std::lock_guard lock(mutex_);
  return geometry_;
}

std::int64_t FrameBuffer::count() const { return count_.load(std::memory_order_relaxed); }

}  // namespace tv
