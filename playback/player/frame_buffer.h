// The one hand-over point of video between libvlc's vout thread and the UI
// thread: the decoder writes into a private buffer, each finished picture is
// copied under a mutex into the shown frame, and the UI is told through a
// notifier that may coalesce calls.
#pragma once

#include <QImage>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace tv {

class FrameBuffer {
 public:
  // --- vout thread (libvlc video callbacks) ---------------------------------
  // Sizes the decode buffer for pictures of width x height in RV32 with rows
  // of `pitch` bytes. Idempotent: the same size keeps the buffer. Returns the
  // pitch (width * 4 rounded up to 32 bytes); 0 if the size is not sane.
  unsigned configure(unsigned width, unsigned height);
  // Where the decoder writes the next picture.
  void* pixels();
  // The picture in the decode buffer is complete: it becomes the shown frame
  // (unless frames are refused, see accept()) and the notifier runs.
  void publish();

  // --- any thread ------------------------------------------------------------
  // Called on the vout thread after every published frame; must not block.
  void setNotifier(std::function<void()> notify);

  // --- UI thread ---------------------------------------------------------------
  // Forgets the shown frame and the count, and refuses frames until accept()
  // names an input numbered `firstTicket` or later.
  void reset(std::uint64_t firstTicket);
  QImage latest() const;              // shallow copy of the shown frame; null if none
  std::int64_t count() const;         // frames published since reset()
  std::uint64_t shownTicket() const;  // the input that made the shown frame; 0 if none

  // --- the thread that stops and starts inputs ---------------------------------
  // From now on frames belong to input `ticket`: call it after the previous
  // input was stopped, so none of its frames can still arrive. A ticket older
  // than the last reset() is refused (frames are dropped until a newer one).
  void accept(std::uint64_t ticket);

 private:
  mutable std::mutex mutex_;
  std::vector<unsigned char> decode_;  // written by the decoder only
  unsigned width_ = 0, height_ = 0, pitch_ = 0;
  QImage shown_;
  std::function<void()> notify_;
  std::uint64_t minTicket_ = 0;    // set by reset()
  std::uint64_t accepted_ = 0;     // input whose frames are taken; 0: none
  std::uint64_t shownTicket_ = 0;
  std::atomic<std::int64_t> count_{0};
};

}  // namespace tv
