// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Text that came from a server, as the screen shows it. A name can be any
// length and hold any character, so what is drawn is a bounded prefix, with
// the bidi controls that could make it read as different text taken out, and
// never interpreted as markup.
#pragma once

#include <QString>
#include <string_view>

class QFont;

namespace tv {

// More characters than any screen shows on one line of the skin's fonts.
inline constexpr qsizetype kShownChars = 1024;

// At most this many bytes of a text are read: four per UTF-16 unit, and one
// more character to tell whether the text goes on.
inline constexpr std::size_t kShownBytes = static_cast<std::size_t>(kShownChars) * 4 + 4;

// The bytes of utf8 that displayText reads: a bounded prefix, whatever the
// length of the whole. Equal prefixes of equally long texts show the same.
std::string_view shownBytes(std::string_view utf8);

// At most limit UTF-16 units of the text, cut at a grapheme boundary and
// ended with "…" when cut. The embedding, override and isolate controls
// (U+202A-U+202E, U+2066-U+2069) are removed, so every character shows in the
// order it was sent, by its own direction; the marks (LRM, RLM, ALM) stay,
// having no reach beyond their neighbours. Costs the same for 50 MB as for 1 KB.
QString displayText(std::string_view utf8, qsizetype limit = kShownChars);
QString displayText(const QString& text, qsizetype limit = kShownChars);

// displayText, elided on the right to fit width pixels in font.
QString elidedDisplay(std::string_view utf8, const QFont& font, int width);

// A tooltip that shows exactly this text on one line: Qt takes anything that
// looks like a tag in a tooltip for rich text, so the text is escaped.
QString plainToolTip(const QString& text);

}  // namespace tv
