/* SPDX-License-Identifier: GPL-3.0-or-later
 * Copyright (C) 2026 The Telvane developers
 * A libvlc video output that hands the decoder's pictures to the engine as
 * they are. libvlc's callback output declares its pictures all visible, so
 * libvlc puts a converter in front of it for every decoder whose buffer has
 * lines beyond the picture (all of H.264's), and then copies each picture once
 * more into the caller's buffer. This output takes the decoder's format as it
 * is, so the decoder writes straight into the pictures of its pool.
 *
 * It answers to the callback output's name, and takes over only where the
 * callbacks' opaque pointer is the engine's sink (direct_output.h). */
#include <stdlib.h>
#include <vlc_common.h>
#include <vlc_picture_pool.h>
#include <vlc_plugin.h>
#include <vlc_vout_display.h>

#include "direct_output.h"

static int Open(vlc_object_t *);
static void Close(vlc_object_t *);

/* clang-format off */
vlc_module_begin()
  set_shortname("Telvane")
  set_description("Telvane's own video output")
  set_category(CAT_VIDEO)
  set_subcategory(SUBCAT_VIDEO_VOUT)
  /* Above the callback output, which has the same name and priority 0. */
  set_capability("vout display", 1)
  add_shortcut("vmem")
  set_callbacks(Open, Close)
vlc_module_end()
/* clang-format on */

/* Pictures the engine may hold beyond what libvlc counts on: the latest and
 * the one the window is converting. */
#define HELD_BY_ENGINE 3

        struct vout_display_sys_t {
  const struct telvane_direct_sink *sink;
  picture_pool_t *pool;
};

static picture_pool_t *Pool(vout_display_t *vd, unsigned count) {
  vout_display_sys_t *sys = vd->sys;
  if (!sys->pool) sys->pool = picture_pool_NewFromFormat(&vd->fmt, count + HELD_BY_ENGINE);
  return sys->pool;
}

static void Display(vout_display_t *vd, picture_t *pic, subpicture_t *sub) {
  const video_format_t *f = &vd->fmt;
  struct telvane_direct_picture out = {
      .width = f->i_visible_width,
      .height = f->i_visible_height,
      .full_range = f->i_chroma == VLC_CODEC_J420 || f->b_color_range_full,
      .handle = pic,
      .release = picture_Release,
  };
  for (int i = 0; i < 3; ++i) {
    /* The chroma planes are half the size each way. */
    const unsigned x = i == 0 ? f->i_x_offset : f->i_x_offset / 2, y = i == 0 ? f->i_y_offset : f->i_y_offset / 2;
    out.planes[i] = pic->p[i].p_pixels + (size_t)y * pic->p[i].i_pitch + x;
    out.pitches[i] = pic->p[i].i_pitch;
  }
  if (sub) subpicture_Delete(sub);
  /* The engine now owns the reference the display was given. */
  vd->sys->sink->deliver(vd->sys->sink->owner, &out);
}

static int Control(vout_display_t *vd, int query, va_list args) {
  (void)vd;
  (void)args;
  switch (query) {
    case VOUT_DISPLAY_CHANGE_DISPLAY_SIZE:
    case VOUT_DISPLAY_CHANGE_DISPLAY_FILLED:
    case VOUT_DISPLAY_CHANGE_ZOOM:
    case VOUT_DISPLAY_CHANGE_SOURCE_ASPECT:
    case VOUT_DISPLAY_CHANGE_SOURCE_CROP:
      return VLC_SUCCESS;
    default:
      return VLC_EGENERIC;
  }
}

static int Open(vlc_object_t *object) {
  vout_display_t *vd = (vout_display_t *)object;
  const struct telvane_direct_sink *sink = var_InheritAddress(vd, "vmem-data");
  if (!sink || sink->tag != TELVANE_DIRECT_TAG || !sink->deliver) return VLC_EGENERIC;
  /* Hardware surfaces and other layouts go to the callback output, which
   * asks the engine and converts. */
  if (vd->fmt.i_chroma != VLC_CODEC_I420 && vd->fmt.i_chroma != VLC_CODEC_J420) return VLC_EGENERIC;
  vout_display_sys_t *sys = calloc(1, sizeof(*sys));
  if (!sys) return VLC_ENOMEM;
  sys->sink = sink;
  vd->sys = sys;
  vd->pool = Pool;
  vd->prepare = NULL;
  vd->display = Display;
  vd->control = Control;
  return VLC_SUCCESS;
}

static void Close(vlc_object_t *object) {
  vout_display_t *vd = (vout_display_t *)object;
  /* Pictures the engine still holds keep the pool's memory until released. */
  if (vd->sys->pool) picture_pool_Release(vd->sys->pool);
  free(vd->sys);
}
