// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Watches one pixel of the screen as the X server holds it, about every
// millisecond, and reports when it first takes a given colour: what a viewer
// would see, whichever program drew it.
//   bench_glass_probe X Y RRGGBB [TOLERANCE [SECONDS]]
// Prints "ready NS" once it is watching, then "hit NS RRGGBB" (CLOCK_MONOTONIC
// nanoseconds) when each of red, green and blue lies within TOLERANCE (default
// 48) of the colour, or "timeout" after SECONDS (default 20).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

namespace {

long long now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

int channel(unsigned long pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xff); }

bool near(unsigned long pixel, unsigned long target, int tolerance) {
  for (int shift : {16, 8, 0})
    if (std::abs(channel(pixel, shift) - channel(target, shift)) > tolerance) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: bench_glass_probe X Y RRGGBB [TOLERANCE [SECONDS]]\n", stderr);
    return 2;
  }
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  const unsigned long target = std::strtoul(argv[3], nullptr, 16);
  const int tolerance = argc > 4 ? std::atoi(argv[4]) : 48;
  const double seconds = argc > 5 ? std::atof(argv[5]) : 20.0;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("bench_glass_probe: cannot open the display\n", stderr);
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  const long long end = now() + static_cast<long long>(seconds * 1e9);
  std::printf("ready %lld\n", now());
  std::fflush(stdout);
  const timespec pause{0, 1000000};
  while (now() < end) {
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    const long long at = now();
    if (image) {
      const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
      XDestroyImage(image);
      if (near(pixel, target, tolerance)) {
        std::printf("hit %lld %06lx\n", at, pixel);
        return 0;
      }
    }
    nanosleep(&pause, nullptr);
  }
  std::puts("timeout");
  return 3;
}
