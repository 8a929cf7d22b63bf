// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The hand-over of pictures between libvlc's vout thread and the UI, driven
// as libvlc drives it: configure, then lock and display for every frame.
#include "playback/player/frame_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace {

using Picture = tv::FrameBuffer::Picture;

class FrameBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsigned pitches[3], lines[3];
    ASSERT_GT(frames_.configure(64, 48, false, pitches, lines), 0u);
    frames_.setNotifier([this] { ++notified_; });
  }

  // One decoded frame whose every luma byte is `mark`; the picture written.
  const void* decode(std::uint8_t mark) {
    void* planes[3];
    void* picture = frames_.lock(planes);
    static_cast<std::uint8_t*>(planes[0])[0] = mark;
    static_cast<std::uint8_t*>(planes[0])[64 * 48 - 1] = mark;
    frames_.display(picture);
    return picture;
  }

  static bool marked(const Picture& p, std::uint8_t mark) {
    return p.planes.y[0] == mark && p.planes.y[64 * 48 - 1] == mark;
  }

  tv::FrameBuffer frames_;
  int notified_ = 0;
};

// The UI converts the latest picture where it lies, for as long as it takes:
// no frame decoded meanwhile may be written into it, however many come.
TEST_F(FrameBufferTest, AHeldPictureIsNeverWrittenAgain) {
  frames_.accept(1);
  decode(1);
  const std::shared_ptr<const Picture> held = frames_.latest();
  ASSERT_TRUE(held);
  ASSERT_TRUE(marked(*held, 1));
  std::uint64_t serial = held->serial;
  std::set<const void*> written;
  for (std::uint8_t mark = 2; mark < 40; ++mark) {
    const void* picture = decode(mark);
    EXPECT_NE(picture, held.get()) << "frame " << int(mark);
    written.insert(picture);
    const auto now = frames_.latest();
    ASSERT_TRUE(marked(*now, mark));
    EXPECT_GT(now->serial, serial);
    serial = now->serial;
  }
  EXPECT_TRUE(marked(*held, 1));
  EXPECT_EQ(frames_.count(), 39);
  EXPECT_EQ(notified_, 39);
  // The pool is reused, not grown for every frame.
  EXPECT_LE(written.size(), 3u);

  // A new size makes a new pool; the held picture keeps its own.
  unsigned pitches[3], lines[3];
  ASSERT_GT(frames_.configure(32, 16, false, pitches, lines), 0u);
  void* planes[3];
  frames_.display(frames_.lock(planes));
  EXPECT_EQ(held->planes.width, 64);
  EXPECT_TRUE(marked(*held, 1));
  EXPECT_EQ(frames_.latest()->planes.width, 32);
}

// A channel change resets the buffer: the old channel's picture is gone at
// once, and frames that libvlc still hands over for it are dropped until the
// new input is accepted.
TEST_F(FrameBufferTest, AResetDropsTheOlderInputsFrames) {
  frames_.accept(1);
  decode(1);
  ASSERT_EQ(frames_.shownTicket(), 1u);

  frames_.reset(2);
  EXPECT_FALSE(frames_.latest());
  EXPECT_EQ(frames_.count(), 0);
  EXPECT_EQ(frames_.shownTicket(), 0u);
  decode(2);  // still the old input's
  EXPECT_FALSE(frames_.latest());
  frames_.accept(1);  // an input older than the reset stays refused
  decode(3);
  EXPECT_FALSE(frames_.latest());
  EXPECT_EQ(notified_, 1);

  frames_.accept(2);
  decode(4);
  ASSERT_TRUE(frames_.latest());
  EXPECT_TRUE(marked(*frames_.latest(), 4));
  EXPECT_EQ(frames_.shownTicket(), 2u);
  EXPECT_EQ(frames_.count(), 1);
  EXPECT_EQ(notified_, 2);
}

TEST(FrameBuffer, RefusesSizesNoStreamHas) {
  const struct {
    unsigned width, height;
  } sizes[] = {{0, 48}, {64, 0}, {8193, 48}, {64, 8193}, {0xFFFFFFFFu, 0xFFFFFFFFu}};
  for (const auto& s : sizes) {
    tv::FrameBuffer frames;
    unsigned pitches[3], lines[3];
    EXPECT_EQ(frames.configure(s.width, s.height, false, pitches, lines), 0u) << s.width << "x" << s.height;
  }
}

}  // namespace

// The decoder's own pictures, handed over by the engine's output: each holds
// one of libvlc's pool, which must go back as soon as nobody shows it, or the
// decoder runs out of pictures and playback stops.
class HandedOver : public ::testing::Test {
 protected:
  std::shared_ptr<Picture> picture(int width, int height, int* released) {
    auto p = std::shared_ptr<Picture>(new Picture{}, [released](Picture* q) {
      delete q;
      ++*released;
    });
    p->planes = {bytes_, bytes_, bytes_, width, (width + 1) / 2, (width + 1) / 2, width, height};
    return p;
  }

  std::uint8_t bytes_[64] = {};
  tv::FrameBuffer frames_;
};

TEST_F(HandedOver, ShownUntilReplacedAndGivenBackThen) {
  frames_.accept(1);
  int first = 0, second = 0;
  frames_.publish(picture(4, 2, &first));
  const std::uint64_t geometry = frames_.geometry();
  auto held = frames_.latest();
  frames_.publish(picture(4, 2, &second));
  EXPECT_EQ(first, 0);  // the UI still converts it
  held.reset();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(frames_.count(), 2);
  EXPECT_EQ(frames_.geometry(), geometry);  // the same size
  frames_.reset(2);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(frames_.latest());
}

TEST_F(HandedOver, RefusedOnesAreGivenBackAtOnce) {
  int released = 0;
  frames_.publish(picture(4, 2, &released));  // no input is taken yet
  EXPECT_EQ(released, 1);
  frames_.accept(1);
  const struct { int width, height, yStride; } bad[] = {{0, 2, 4}, {4, 0, 4}, {8193, 2, 8193}, {4, 2, 3}};
  for (const auto& b : bad) {
    auto p = picture(b.width, b.height, &released);
    p->planes.yStride = b.yStride;
    frames_.publish(std::move(p));
  }
  EXPECT_EQ(released, 5);
  EXPECT_FALSE(frames_.latest());
  EXPECT_EQ(frames_.count(), 0);
  // A new size tells the player to ask for the picture's shape again.
  const std::uint64_t before = frames_.geometry();
  frames_.publish(picture(6, 2, &released));
  EXPECT_NE(frames_.geometry(), before);
}
