// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// telvane-draw-artwork OUTDIR [dpr]: writes every picture of the skin as PNG
// into OUTDIR, and the icon in the hicolor theme's sizes under
// OUTDIR/hicolor/<N>x<N>/apps/telvane.png, for installing and for looking at.
// telvane-draw-artwork --source FILE: writes the pictures at 1x as C++
// source of constant pixels (drawn_pictures.h), which the program shows on a
// 1x screen instead of drawing them at start.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cstdio>
#include <string>

#include "skin/artwork/artwork.h"

namespace {

bool save(const QImage& image, const QString& path) {
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "telvane-draw-artwork: cannot write %s\n", qPrintable(path));
  return false;
}

// Octal escapes, always three digits, so that no digit after one is read into it.
std::string literal(const QImage& image) {
  std::string out;
  const auto* bytes = image.constBits();
  const auto size = static_cast<std::size_t>(image.sizeInBytes());
  out.reserve(size * 4 + size / 20);
  char escape[5];
  for (std::size_t i = 0; i < size; ++i) {
    if (i % 64 == 0) out += i ? "\"\n    \"" : "    \"";
    std::snprintf(escape, sizeof escape, "\\%03o", bytes[i]);
    out += escape;
  }
  out += "\"";
  return out;
}

int writeSource(const QString& path) {
  std::string out =
      "// Made by telvane-draw-artwork --source; do not edit.\n"
      "#include \"skin/artwork/drawn_pictures.h\"\n\n#include <iterator>\n\nnamespace tv {\n\nnamespace {\n\n";
  std::string table = "constexpr DrawnPixels kDrawn[] = {\n";
  for (const tv::PictureInfo& info : tv::kPictures) {
    const QImage image = tv::drawPicture(info.id, 1.0);
    const std::string index = std::to_string(static_cast<int>(info.id));
    if (image.isNull()) {
      table += "    {nullptr, 0, 0, 0},\n";
      continue;
    }
    out += "alignas(16) constexpr unsigned char kPicture" + index + "[] =\n" + literal(image) + ";\n\n";
    table += "    {kPicture" + index + ", " + std::to_string(image.width()) + ", " + std::to_string(image.height()) +
             ", " + std::to_string(image.bytesPerLine()) + "},\n";
  }
  out += table +
         "};\nstatic_assert(std::size(kDrawn) == kPictures.size());\n\n}  // namespace\n\n"
         "const DrawnPixels& drawnPixels(Picture id) { return kDrawn[static_cast<std::size_t>(id)]; }\n\n"
         "}  // namespace tv\n";
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(out.data(), static_cast<qint64>(out.size())) != static_cast<qint64>(out.size())) {
    std::fprintf(stderr, "telvane-draw-artwork: cannot write %s\n", qPrintable(path));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // fonts for the pictures with words
  const QStringList args = QGuiApplication::arguments();
  if (args.size() == 3 && args[1] == QStringLiteral("--source")) return writeSource(args[2]);
  bool ratioOk = true;
  const double dpr = args.size() == 3 ? args[2].toDouble(&ratioOk) : 1.0;
  if (args.size() < 2 || args.size() > 3 || !ratioOk || !(dpr > 0 && dpr <= 8)) {
    std::fprintf(stderr, "usage: telvane-draw-artwork OUTDIR [device-pixel-ratio, 0 < r <= 8]\n");
    return 2;
  }
  const QDir out(args[1]);
  if (!out.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "telvane-draw-artwork: cannot create %s\n", qPrintable(args[1]));
    return 1;
  }

  bool ok = true;
  for (const tv::PictureInfo& info : tv::kPictures) {
    if (info.id == tv::Picture::None) continue;
    const QString name = QString::fromUtf8(info.file.data(), static_cast<qsizetype>(info.file.size()));
    ok = save(tv::drawPicture(info.id, dpr), out.filePath(name)) && ok;
  }
  for (const int size : tv::kIconSizes) {
    const QString dir = QStringLiteral("hicolor/%1x%1/apps").arg(size);
    if (!out.mkpath(dir)) {
      std::fprintf(stderr, "telvane-draw-artwork: cannot create %s\n", qPrintable(out.filePath(dir)));
      ok = false;
      continue;
    }
    ok = save(tv::drawIcon(size), out.filePath(dir + QStringLiteral("/telvane.png"))) && ok;
  }
  return ok ? 0 : 1;
}
