// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The GPU's way to the picture the player's view draws: the three planes
// uploaded as textures, scaled (mipmapped where they shrink by more than
// half) and converted by a shader into a picture of the size it is shown,
// read back into the view's image, over which the skin is drawn as from the
// CPU's. The only file that talks to OpenGL.
//
// Threads: the UI thread only. Its context is made current only inside
// toRgb32(), and whatever context was current before is current again after.
#pragma once

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSize>
#include <memory>
#include <string>

#include "playback/video/yuv_scale.h"

class QOpenGLFramebufferObject;
class QOpenGLShaderProgram;

namespace tv {

class GlYuvConverter {
 public:
  // A context on an offscreen surface; null where none can be made (no
  // display, OpenGL ES without row lengths, shaders that do not build).
  static std::unique_ptr<GlYuvConverter> create();
  ~GlYuvConverter();
  GlYuvConverter(const GlYuvConverter&) = delete;
  GlYuvConverter& operator=(const GlYuvConverter&) = delete;

  // GL_RENDERER, which tells hardware from a software rasterizer.
  const std::string& renderer() const { return renderer_; }

  // As YuvScaler::toRgb32: pixels 0xffRRGGBB, rows `stride` bytes apart.
  bool toRgb32(const YuvPlanes& src, YuvColour colour, std::uint8_t* dst, int stride, int width, int height);

 private:
  GlYuvConverter() = default;
  bool setUp();

  QOpenGLContext context_;
  QOffscreenSurface surface_;
  std::unique_ptr<QOpenGLShaderProgram> program_;
  std::unique_ptr<QOpenGLFramebufferObject> target_;
  unsigned textures_[3] = {};
  QSize planeSizes_[3];
  std::string renderer_;
};

}  // namespace tv
