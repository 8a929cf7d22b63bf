// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// What the tests of the player share: streams made by ffmpeg, files read
// whole, and the colour a decoded frame shows.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tv::test {

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Makes the streams of make-streams.sh in TELVANE_STREAMS on first use, when
// the CTest fixture has not; a failure names the command.
inline ::testing::AssertionResult makeStreams() {
  const std::string cmd = std::string("bash ") + TELVANE_MAKE_STREAMS + " " + TELVANE_STREAMS;
  if (std::system(cmd.c_str()) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << cmd;
}

struct Colour {
  const char* name;
  int r, g, b;
};
constexpr Colour kRed{"red", 254, 0, 0};
constexpr Colour kGreen{"green", 0, 128, 0};

// Within what a lossy encoding of a flat colour keeps.
inline bool near(QRgb px, const Colour& c) {
  return std::abs(qRed(px) - c.r) < 40 && std::abs(qGreen(px) - c.g) < 40 && std::abs(qBlue(px) - c.b) < 40;
}

// The middle of `frame` shows the colour; false for no frame.
inline bool shows(const QImage& frame, const Colour& c) {
  return !frame.isNull() && near(frame.pixel(frame.width() / 2, frame.height() / 2), c);
}

}  // namespace tv::test
