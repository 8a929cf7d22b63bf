#include "playback/video/yuv_scale.h"

#include <libyuv/convert_argb.h>
#include <libyuv/scale.h>

namespace tv {

namespace {

const libyuv::YuvConstants& constantsFor(YuvColour colour) {
  if (colour.matrix == YuvMatrix::Bt709)
    return colour.fullRange ? libyuv::kYuvF709Constants : libyuv::kYuvH709Constants;
  return colour.fullRange ? libyuv::kYuvJPEGConstants : libyuv::kYuvI601Constants;
}

bool sane(const YuvPlanes& p) {
  const int cw = (p.width + 1) / 2;
  return p.y && p.u && p.v && p.width > 0 && p.height > 0 && p.yStride >= p.width && p.uStride >= cw && p.vStride >= cw;
}

void scale(const YuvPlanes& from, const YuvPlanes& to, libyuv::FilterMode filter) {
  libyuv::I420Scale(from.y, from.yStride, from.u, from.uStride, from.v, from.vStride, from.width, from.height,
                    const_cast<std::uint8_t*>(to.y), to.yStride, const_cast<std::uint8_t*>(to.u), to.uStride,
                    const_cast<std::uint8_t*>(to.v), to.vStride, to.width, to.height, filter);
}

// Limited range to full range, sample by sample: luma (y - 16) * 255 / 219,
// chroma 128 + (c - 128) * 255 / 224, in fixed point. `to` may be `from`.
void expandRange(const YuvPlanes& from, const YuvPlanes& to) {
  const auto rows = [](const std::uint8_t* in, int inStride, std::uint8_t* out, int outStride, int w, int h, int offset,
                       int factor, int base) {
    for (int y = 0; y < h; ++y, in += inStride, out += outStride)
      for (int x = 0; x < w; ++x) {
        const int v = (((in[x] - offset) * factor + 128) >> 8) + base;
        out[x] = static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
      }
  };
  const int cw = (from.width + 1) / 2, ch = (from.height + 1) / 2;
  rows(from.y, from.yStride, const_cast<std::uint8_t*>(to.y), to.yStride, from.width, from.height, 16, 298, 0);
  rows(from.u, from.uStride, const_cast<std::uint8_t*>(to.u), to.uStride, cw, ch, 128, 291, 128);
  rows(from.v, from.vStride, const_cast<std::uint8_t*>(to.v), to.vStride, cw, ch, 128, 291, 128);
}

}  // namespace

const YuvPlanes& YuvScaler::Scratch::resize(int width, int height) {
  const int cw = (width + 1) / 2, ch = (height + 1) / 2;
  const std::size_t ySize = std::size_t(width) * height, cSize = std::size_t(cw) * ch;
  if (bytes.size() < ySize + 2 * cSize) bytes.resize(ySize + 2 * cSize);
  planes = {bytes.data(), bytes.data() + ySize, bytes.data() + ySize + cSize, width, cw, cw, width, height};
  return planes;
}

bool YuvScaler::toRgb32(const YuvPlanes& src, YuvColour colour, std::uint8_t* dst, int stride, int width, int height) {
  if (!sane(src) || !dst || width <= 0 || height <= 0 || stride < width * 4) return false;
  // Exact halvings with a box filter are libyuv's fastest shrink; the rest,
  // less than half, is bilinear, which at that ratio still reads every pixel.
  // A box filter over the whole ratio costs twice as much for the same look.
  const YuvPlanes* at = &src;
  int next = 0;
  while (at->width >= 2 * width && at->height >= 2 * height && at->width % 2 == 0 && at->height % 2 == 0) {
    const YuvPlanes& half = halves_[next++ % 2].resize(at->width / 2, at->height / 2);
    scale(*at, half, libyuv::kFilterBox);
    at = &half;
  }
  if (at->width != width || at->height != height) {
    // An odd size stops the halvings early: then the box filter does the rest.
    const bool far = at->width >= 2 * width || at->height >= 2 * height;
    const YuvPlanes& sized = final_.resize(width, height);
    scale(*at, sized, far ? libyuv::kFilterBox : libyuv::kFilterBilinear);
    at = &sized;
  }
  if (colour.matrix == YuvMatrix::Bt709 && !colour.fullRange) {
    // libyuv's limited-range BT.709 constants round the U-to-blue factor
    // 2.112 down to 2.0, which puts saturated blues and yellows up to a dozen
    // levels off; its full-range ones are exact, so the range goes first.
    const YuvPlanes& full = at == &src ? final_.resize(width, height) : *at;
    expandRange(*at, full);
    at = &full;
    colour.fullRange = true;
  }
  return libyuv::I420ToARGBMatrix(at->y, at->yStride, at->u, at->uStride, at->v, at->vStride, dst, stride,
                                  &constantsFor(colour), width, height) == 0;
}

}  // namespace tv
