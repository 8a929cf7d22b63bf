/* SPDX-License-Identifier: GPL-3.0-or-later
 * Copyright (C) 2026 The Telvane developers
 * What the engine and its own libvlc video output (direct_output_plugin.c)
 * agree on, in C: the output hands over the decoder's own pictures, which
 * libvlc's callback output would first convert and then copy into ours.
 *
 * The engine gives libvlc's video callbacks a sink as their opaque pointer;
 * the output finds it there by its tag, and declines (leaving libvlc's
 * callback output to play) where it does not. */
#ifndef TELVANE_DIRECT_OUTPUT_H
#define TELVANE_DIRECT_OUTPUT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct picture_t;

/* "TVD1": a sink of this layout. */
#define TELVANE_DIRECT_TAG 0x54564431u

/* One picture: 4:2:0 planes at the visible picture's top-left. The receiver
 * owns one reference to `handle` and gives it back with release(handle), on
 * any thread, once it no longer reads the planes. */
struct telvane_direct_picture {
  const uint8_t* planes[3];
  int pitches[3];
  unsigned width, height; /* the visible picture */
  int full_range;
  struct picture_t* handle;
  void (*release)(struct picture_t* handle);
};

struct telvane_direct_sink {
  uint32_t tag; /* TELVANE_DIRECT_TAG */
  void* owner;
  /* Called on libvlc's video output thread; must not block. */
  void (*deliver)(void* owner, const struct telvane_direct_picture* picture);
};

#ifdef __cplusplus
}
#endif

#endif
