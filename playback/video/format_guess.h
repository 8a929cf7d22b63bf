// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// What libvlc 3 does not tell its video callbacks, guessed as players do.
//
// Its format callback is offered the decoder's padded buffer (1920x1090 for
// a 1080p H.264 stream: the size rounded up for the decoder, plus two lines)
// and cannot learn the picture's own size before answering; whatever size it
// answers, libvlc scales the picture to fill it. Nor does it say which
// colour matrix the stream uses; full range shows only as the chroma J420.
#pragma once

#include "playback/video/yuv_scale.h"

namespace tv {

struct FrameSize {
  unsigned width = 0, height = 0;
  bool operator==(const FrameSize&) const = default;
};

// The picture inside a padded buffer: a common frame size that rounds up to
// it, otherwise the buffer without its two extra lines. A wrong guess costs a
// rescale inside libvlc, never the picture's shape: the window draws the
// buffer at the size libvlc reports later.
FrameSize pictureInBuffer(FrameSize padded);

// BT.709 for high definition (1280 wide or more than 576 lines), BT.601
// below: the rule for streams that do not say.
YuvMatrix matrixFor(FrameSize picture);

}  // namespace tv
