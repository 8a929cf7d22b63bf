// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "support/display_text/display_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace tv {

namespace {

// These controls all lie below U+10000, so testing single UTF-16 units is enough; a surrogate half
// never falls in either range.
bool isScopedBidiControl(char16_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

QString bounded(QString text, qsizetype limit, bool cutBefore) {
  bool cut = cutBefore;
  if (text.size() > limit) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(limit);
    // With limit 5 and a combining mark at index 5, the cut moves back to the letter at 4.
    // toPreviousBoundary() gives -1 when there is none, hence the floor of 0.
    const qsizetype at = graphemes.isAtBoundary() ? limit : std::max<qsizetype>(0, graphemes.toPreviousBoundary());
    text.truncate(at);
    cut = true;
  } else if (cut && !text.isEmpty()) {
    // The prefix may end inside a grapheme (a letter whose marks were not read).
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.toEnd();
    text.truncate(std::max<qsizetype>(0, graphemes.toPreviousBoundary()));
  }
  // Done after the cut, so removed controls still count towards the limit.
  text.removeIf([](QChar c) { return isScopedBidiControl(c.unicode()); });
  if (cut) text += QChar(0x2026);
  return text;
}

}  // namespace

std::string_view shownBytes(std::string_view utf8) {
  constexpr std::size_t kBytes = kShownBytes;
  if (utf8.size() <= kBytes) return utf8;
  // Not inside a sequence (a sequence has at most three continuation bytes).
  std::size_t end = kBytes;
  // If a three-byte character starts at 4098, end steps from 4100 back to 4098 and the character
  // is left out whole.
  for (int i = 0; i < 3 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80; ++i) --end;
  return utf8.substr(0, end);
}

QString displayText(std::string_view utf8, qsizetype limit) {
  const std::string_view prefix = shownBytes(utf8);
  return bounded(QString::fromUtf8(prefix.data(), static_cast<qsizetype>(prefix.size())), limit,
                 prefix.size() < utf8.size());
}

QString displayText(const QString& text, qsizetype limit) {
  // One unit beyond the limit is enough for bounded() to see that the text goes on, without
  // copying the rest.
  return bounded(text.size() > limit + 1 ? text.left(limit + 1) : text, limit, false);
}

QString elidedDisplay(std::string_view utf8, const QFont& font, int width) {
  return QFontMetrics(font).elidedText(displayText(utf8), Qt::ElideRight, std::max(0, width));
}

QString plainToolTip(const QString& text) {
  // Wrapped in the paragraph, an empty text would no longer be empty, and Qt would have a tooltip
  // to show.
  if (text.isEmpty()) return {};
  return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace tv
