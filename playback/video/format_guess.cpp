// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/video/format_guess.h"

namespace tv {

namespace {

// Frame sizes in use, most common first where two round up alike.
constexpr FrameSize kCommonSizes[] = {
    {3840, 2160}, {2560, 1440}, {1920, 1080}, {1440, 1080}, {1280, 720}, {1024, 576}, {960, 540}, {854, 480},
    {848, 480},   {720, 576},   {720, 480},   {704, 576},   {704, 480},  {640, 480},  {640, 360}, {544, 576},
    {528, 576},   {480, 576},   {480, 360},   {480, 270},   {426, 240},  {384, 288},  {352, 576}, {352, 288},
    {352, 240},   {320, 240},   {320, 180},   {256, 144},   {176, 144},  {160, 120},
};

// Decoders round the buffer up to at most 32 pixels more each way.
constexpr unsigned kRounding = 32;

bool roundsUpTo(unsigned side, unsigned buffer) { return side <= buffer && buffer - side < kRounding; }

}  // namespace

FrameSize pictureInBuffer(FrameSize padded) {
  // H.264 and VC-1 buffers carry two lines beyond the rounded height.
  const unsigned height = padded.height % 16 == 2 ? padded.height - 2 : padded.height;
  for (const FrameSize& s : kCommonSizes)
    if (roundsUpTo(s.width, padded.width) && roundsUpTo(s.height, height)) return s;
  return {padded.width, height};
}

YuvMatrix matrixFor(FrameSize picture) {
  return picture.width >= 1280 || picture.height > 576 ? YuvMatrix::Bt709 : YuvMatrix::Bt601;
}

}  // namespace tv
