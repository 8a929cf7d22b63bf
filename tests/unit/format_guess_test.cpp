// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/video/format_guess.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tv::FrameSize;

// The padded size goes in and the picture size is what must come out.
struct Case {
  const char* name;
  FrameSize padded, picture;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures, where
// it would otherwise dump the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PictureInBuffer : public ::testing::TestWithParam<Case> {};

TEST_P(PictureInBuffer, FindsThePictureTheDecoderPadded) {
  // The height alone does not settle the answer: 640x386 is taken for the common 640x360, but
  // 512x386 matches no common frame and only drops to 512x384. The width can shrink too, as when
  // 864 becomes 854.
  const FrameSize got = tv::pictureInBuffer(GetParam().padded);
  EXPECT_EQ(got.width, GetParam().picture.width);
  EXPECT_EQ(got.height, GetParam().picture.height);
}

// The padded sizes are what libvlc offered for streams made by ffmpeg.
INSTANTIATE_TEST_SUITE_P(
    Table, PictureInBuffer,
    ::testing::Values(Case{"H264At1080", {1920, 1090}, {1920, 1080}}, Case{"H264At720", {1280, 738}, {1280, 720}},
                      Case{"H264At576", {720, 578}, {720, 576}}, Case{"H264At480", {640, 482}, {640, 480}},
                      Case{"H264At360", {640, 386}, {640, 360}}, Case{"H264At240", {320, 258}, {320, 240}},
                      Case{"Wmv2At240", {320, 256}, {320, 240}}, Case{"UhdAt2160", {3840, 2178}, {3840, 2160}},
                      Case{"WidthNotAligned", {864, 482}, {854, 480}},
                      // Sizes of no common frame keep the rounded buffer
                      // without its two extra lines.
                      Case{"UncommonAligned", {512, 386}, {512, 384}},
                      Case{"UncommonNearACommonWidth", {1280, 706}, {1280, 704}}, Case{"Unpadded", {96, 48}, {96, 48}}),
    [](const auto& info) { return std::string(info.param.name); });

// The rows show that width alone does not decide: 960x720 is Bt709, while the wider 1024x576 is
// Bt601. Between them they hold the change to somewhere above 576 lines and at or below 720.
TEST(MatrixFor, HighDefinitionIsBt709) {
  EXPECT_EQ(tv::matrixFor({1920, 1080}), tv::YuvMatrix::Bt709);
  EXPECT_EQ(tv::matrixFor({1280, 720}), tv::YuvMatrix::Bt709);
  EXPECT_EQ(tv::matrixFor({960, 720}), tv::YuvMatrix::Bt709);
  EXPECT_EQ(tv::matrixFor({1024, 576}), tv::YuvMatrix::Bt601);
  EXPECT_EQ(tv::matrixFor({720, 576}), tv::YuvMatrix::Bt601);
  EXPECT_EQ(tv::matrixFor({640, 480}), tv::YuvMatrix::Bt601);
}

}  // namespace
