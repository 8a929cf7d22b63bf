// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The one hand-over point of video between libvlc's vout thread and the UI
// thread: a small pool of planar YUV 4:2:0 pictures. libvlc's lock callback
// takes one that nobody reads, the decoder's picture is written into it, and
// once displayed it becomes the latest picture, which the UI converts where it
// lies. No picture is copied here, and none is written while it is read.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "model/picture.h"

namespace tv {

class FrameBuffer {
 public:
  using Picture = DecodedPicture;

  // --- vout thread (libvlc video callbacks) ---------------------------------
  // Sizes the pool for pictures of width x height and fills in the pitches and
  // line counts of the three planes for libvlc. The same geometry keeps the
  // pool. Returns the number of pictures; 0 if the size is not sane.
  unsigned configure(unsigned width, unsigned height, bool fullRange, unsigned pitches[3], unsigned lines[3]);
  // A picture nobody reads, for the next decoded one: its planes go to
  // planes[0..2]; the result names it to display().
  void* lock(void* planes[3]);
  // The picture is complete: it becomes the latest (unless frames are refused,
  // see accept()) and the notifier runs.
  void display(void* picture);
  // A picture that is not the pool's (the decoder's own, handed over by the
  // engine's output), published as display() does; dropped when refused or
  // of no sane size. Its planes stay untouched until its last holder lets go.
  void publish(std::shared_ptr<Picture> picture);

  // --- any thread ------------------------------------------------------------
  // Called on the vout thread after every published frame; must not block.
  void setNotifier(std::function<void()> notify);

  // --- UI thread ---------------------------------------------------------------
  // Forgets the latest picture and the count, and refuses frames until
  // accept() names an input numbered `firstTicket` or later.
  void reset(std::uint64_t firstTicket);
  // The latest picture, which stays untouched while it is held; null if none.
  std::shared_ptr<const Picture> latest() const;
  std::int64_t count() const;         // frames published since reset()
  std::uint64_t shownTicket() const;  // the input that made the latest picture; 0 if none
  std::uint64_t geometry() const;     // changes whenever the pictures' size does

  // --- the thread that stops and starts inputs ---------------------------------
  // From now on frames belong to input `ticket`: call it after the previous
  // input was stopped, so none of its frames can still arrive. A ticket older
  // than the last reset() is refused (frames are dropped until a newer one).
  void accept(std::uint64_t ticket);

 private:
  std::shared_ptr<Picture> makePicture() const;

  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Picture>> pool_;
  std::shared_ptr<Picture> writing_, latest_;
  unsigned width_ = 0, height_ = 0, pitches_[3] = {}, lines_[3] = {};
  int publishedWidth_ = 0, publishedHeight_ = 0;  // of the last picture publish() took
  bool fullRange_ = false;
  std::uint64_t geometry_ = 0, serial_ = 0;
  std::function<void()> notify_;
  std::uint64_t minTicket_ = 0;  // set by reset()
  std::uint64_t accepted_ = 0;   // input whose frames are taken; 0: none
  std::uint64_t shownTicket_ = 0;
  std::atomic<std::int64_t> count_{0};
};

}  // namespace tv
