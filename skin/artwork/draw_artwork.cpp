// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// telvane-draw-artwork OUTDIR [dpr]: writes every picture of the skin as PNG
// into OUTDIR, and the icon in the hicolor theme's sizes under
// OUTDIR/hicolor/<N>x<N>/apps/telvane.png, for installing and for looking at.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cstdio>

#include "skin/artwork/artwork.h"

namespace {

bool save(const QImage& image, const QString& path) {
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "telvane-draw-artwork: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // fonts for the pictures with words
  const QStringList args = QGuiApplication::arguments();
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
