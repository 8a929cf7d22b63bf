// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Runs the banner tests inside a QApplication prepared the way the program's
// main prepares it, with a private, empty home folder, so that anything the
// web engine writes there can be seen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/web/banner_loader.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests happens at build time, possibly without a display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  QTemporaryDir home;
  if (!home.isValid()) return 2;
  qputenv("HOME", home.path().toLocal8Bit());
  for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) qunsetenv(name);

  tv::web::prepareProcess();
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
