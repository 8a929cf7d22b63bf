// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/gl_yuv_converter.h"

#include <QGenericMatrix>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>

namespace tv {

namespace {

constexpr const char* kVertex = R"(
attribute vec2 position;
attribute vec2 texcoord;
varying vec2 at;
void main() {
  at = texcoord;
  gl_Position = vec4(position, 0.0, 1.0);
})";

constexpr const char* kFragment = R"(
uniform sampler2D planeY;
uniform sampler2D planeU;
uniform sampler2D planeV;
uniform mat3 matrix;
uniform vec3 offset;
varying vec2 at;
void main() {
  vec3 yuv = vec3(texture2D(planeY, at).r, texture2D(planeU, at).r, texture2D(planeV, at).r) - offset;
  gl_FragColor = vec4(clamp(matrix * yuv, 0.0, 1.0), 1.0);
})";

// The quad over the whole target. The picture's first row is drawn at the
// framebuffer's bottom, which glReadPixels hands back first.
constexpr float kQuad[] = {
    // x, y, s, t
    -1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1,
};

// Y'CbCr to R'G'B' for the stream's matrix and range, with the range's
// scaling folded in; `offset` is what is taken off first.
QMatrix3x3 matrixFor(YuvColour colour, QVector3D& offset) {
  const double kr = colour.matrix == YuvMatrix::Bt709 ? 0.2126 : 0.299;
  const double kb = colour.matrix == YuvMatrix::Bt709 ? 0.0722 : 0.114;
  const double kg = 1 - kr - kb;
  const double ys = colour.fullRange ? 1.0 : 255.0 / 219.0, cs = colour.fullRange ? 1.0 : 255.0 / 224.0;
  offset = QVector3D(colour.fullRange ? 0.0f : 16.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f);
  const float m[9] = {
      float(ys),
      0.0f,
      float(cs * 2 * (1 - kr)),  // R
      float(ys),
      float(-cs * 2 * kb * (1 - kb) / kg),
      float(-cs * 2 * kr * (1 - kr) / kg),  // G
      float(ys),
      float(cs * 2 * (1 - kb)),
      0.0f,  // B
  };
  return QMatrix3x3(m);
}

// Keeps whatever context the thread had current, and makes it current again.
class CurrentKept {
 public:
  CurrentKept() : context_(QOpenGLContext::currentContext()), surface_(context_ ? context_->surface() : nullptr) {}
  ~CurrentKept() {
    if (context_ && surface_) context_->makeCurrent(surface_);
  }

 private:
  QOpenGLContext* context_;
  QSurface* surface_;
};

}  // namespace

std::unique_ptr<GlYuvConverter> GlYuvConverter::create() {
  std::unique_ptr<GlYuvConverter> gl(new GlYuvConverter);
  CurrentKept kept;
  const bool ok = gl->setUp();
  if (gl->context_.isValid() && gl->context_.makeCurrent(&gl->surface_)) {
    if (!ok) gl->program_.reset();  // its GL objects go while the context is current
    gl->context_.doneCurrent();
  }
  return ok ? std::move(gl) : nullptr;
}

bool GlYuvConverter::setUp() {
  if (!context_.create() || context_.isOpenGLES()) return false;  // ES 2 has no row lengths for strided planes
  surface_.setFormat(context_.format());
  surface_.create();
  if (!surface_.isValid() || !context_.makeCurrent(&surface_)) return false;
  QOpenGLExtraFunctions* f = context_.extraFunctions();
  if (const auto* name = reinterpret_cast<const char*>(f->glGetString(GL_RENDERER))) renderer_ = name;
  program_ = std::make_unique<QOpenGLShaderProgram>();
  if (!program_->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertex) ||
      !program_->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragment) || !program_->link())
    return false;
  f->glGenTextures(3, textures_);
  for (unsigned t : textures_) {
    f->glBindTexture(GL_TEXTURE_2D, t);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  return true;
}

GlYuvConverter::~GlYuvConverter() {
  if (!context_.isValid()) return;
  CurrentKept kept;
  if (!context_.makeCurrent(&surface_)) return;
  target_.reset();
  program_.reset();
  if (textures_[0]) context_.extraFunctions()->glDeleteTextures(3, textures_);
  context_.doneCurrent();
}

bool GlYuvConverter::toRgb32(const YuvPlanes& src, YuvColour colour, std::uint8_t* dst, int stride, int width,
                             int height) {
  const int cw = (src.width + 1) / 2, ch = (src.height + 1) / 2;
  if (!src.y || !src.u || !src.v || src.width <= 0 || src.height <= 0 || src.yStride < src.width || src.uStride < cw ||
      src.vStride < cw || !dst || width <= 0 || height <= 0 || stride < width * 4 || stride % 4 != 0)
    return false;
  CurrentKept kept;
  if (!context_.makeCurrent(&surface_)) return false;
  QOpenGLExtraFunctions* f = context_.extraFunctions();

  // Made before the planes are bound: making it binds a texture of its own.
  if (!target_ || target_->size() != QSize(width, height))
    target_ = std::make_unique<QOpenGLFramebufferObject>(QSize(width, height));
  if (!target_->isValid() || !target_->bind()) return false;

  // Mipmaps average what a plain bilinear sample would skip when the picture
  // shrinks by more than half, as the CPU's box filter does.
  const bool far = src.width >= 2 * width || src.height >= 2 * height;
  const std::uint8_t* data[3] = {src.y, src.u, src.v};
  const int strides[3] = {src.yStride, src.uStride, src.vStride};
  const QSize sizes[3] = {{src.width, src.height}, {cw, ch}, {cw, ch}};
  f->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int i = 0; i < 3; ++i) {
    f->glActiveTexture(GL_TEXTURE0 + i);
    f->glBindTexture(GL_TEXTURE_2D, textures_[i]);
    f->glPixelStorei(GL_UNPACK_ROW_LENGTH, strides[i]);
    if (planeSizes_[i] != sizes[i]) {
      f->glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, sizes[i].width(), sizes[i].height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                      data[i]);
      planeSizes_[i] = sizes[i];
    } else {
      f->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, sizes[i].width(), sizes[i].height(), GL_RED, GL_UNSIGNED_BYTE,
                         data[i]);
    }
    if (far) f->glGenerateMipmap(GL_TEXTURE_2D);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, far ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  }
  f->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);

  f->glViewport(0, 0, width, height);
  program_->bind();
  QVector3D offset;
  program_->setUniformValue("matrix", matrixFor(colour, offset));
  program_->setUniformValue("offset", offset);
  program_->setUniformValue("planeY", 0);
  program_->setUniformValue("planeU", 1);
  program_->setUniformValue("planeV", 2);
  const int position = program_->attributeLocation("position"), texcoord = program_->attributeLocation("texcoord");
  f->glBindBuffer(GL_ARRAY_BUFFER, 0);
  program_->enableAttributeArray(position);
  program_->enableAttributeArray(texcoord);
  program_->setAttributeArray(position, GL_FLOAT, kQuad, 2, 4 * sizeof(float));
  program_->setAttributeArray(texcoord, GL_FLOAT, kQuad + 2, 2, 4 * sizeof(float));
  f->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  program_->disableAttributeArray(position);
  program_->disableAttributeArray(texcoord);
  program_->release();

  // BGRA as 8_8_8_8_REV is the native 0xAARRGGBB word, row by row at `stride`.
  f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
  f->glPixelStorei(GL_PACK_ROW_LENGTH, stride / 4);
  f->glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, dst);
  f->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  const bool ok = f->glGetError() == GL_NO_ERROR;
  target_->release();
  context_.doneCurrent();
  return ok;
}

}  // namespace tv
