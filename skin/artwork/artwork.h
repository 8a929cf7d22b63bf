// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The skin's artwork, drawn with QPainter at whatever device pixel ratio the
// screen has, so that the skin stays crisp at 1.5x and 2x instead of being
// scaled up from 1x bitmaps. This is the only file set that knows how the
// pictures look; their sizes come from skin/pictures.h.
#pragma once

#include <QFont>
#include <QImage>
#include <QtGlobal>
#include <array>
#include <string_view>
#include <vector>

#include "skin/pictures.h"

namespace tv {

// Draws picture `id` for a screen of `devicePixelRatio` device pixels per
// pixel of the skin.
// Returns a Format_ARGB32_Premultiplied image of round(width * ratio) x
// round(height * ratio) device pixels whose devicePixelRatio() is the ratio,
// so that it paints at the picture's own size. Pictures that have a
// transparent colour hold alpha 0 (no picture there) or 255 (picture) and
// nothing between, like the single transparent colour of a GIF; the others
// are opaque everywhere.
// Thread: any; the pictures with words need a QGuiApplication for fonts.
// Failure: Picture::None or a value outside the enum gives a null image; a
// ratio that is not a positive finite number counts as 1, one above 8 as 8.
// Cost: well under a millisecond per picture, a few for the two large ones.
QImage drawPicture(Picture id, qreal devicePixelRatio);

// The skin's own colour, the background's flat field (0xAARRGGBB): what
// stands where a part of the window has nothing to show yet.
inline constexpr QRgb kFieldColour = 0xFFA1B7DE;

// A font of the skin: `family` (empty: the desktop's user-interface face) at `points`
// at 96 dpi, in whole pixels. Faces that are missing here ("Tahoma", "MS Sans
// Serif") fall back to a sans face, and Thai to Loma, drawn for screen text:
// at the panel's 9 px its tone marks and upper vowels stay apart and its line
// holds them, where Noto Sans Thai, drawn for reading sizes, merges them into a
// pixel or two. Needs a QGuiApplication.
QFont skinFont(std::string_view family, float points, bool bold);

// The sizes of the desktop icon, in pixels (the hicolor theme's usual sizes).
inline constexpr std::array<int, 8> kIconSizes{16, 22, 24, 32, 48, 64, 128, 256};

// The orb icon, `pixels` x `pixels` device pixels, drawn by the same vector
// code as Picture::Icon but with soft, antialiased alpha edges, since task
// bars and desktops blend icons. Failure: pixels < 1 gives a null image,
// pixels > 1024 counts as 1024.
QImage drawIcon(int pixels);

// The window's icon: drawIcon() at every size of kIconSizes, smallest first.
std::vector<QImage> iconImages();

}  // namespace tv
