// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// What a naive build of the channel panel costs: reads a list file, adds one
// QListWidget item per line and paints once. Prints "load-start" before the
// file is read and "painted" when the first paint after the items ends.
//   bench_naive_list FILE
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTimer>
#include <cstdio>

#include "support/timing/timing.h"

namespace {

// Reports the end of the first paint after the items were added.
class List : public QListWidget {
 public:
  bool armed = false;

 protected:
  void paintEvent(QPaintEvent* e) override {
    QListWidget::paintEvent(e);
    if (!armed) return;
    armed = false;
    tv::timingPoint("painted");
    QTimer::singleShot(0, qApp, &QApplication::quit);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fputs("usage: bench_naive_list FILE\n", stderr);
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[1]);
  List list;
  list.setWindowFlag(Qt::FramelessWindowHint);
  list.setUniformItemSizes(true);
  list.resize(130, 300);
  list.show();
  // Loads once the empty list is on screen, as the program's update does.
  QTimer::singleShot(200, &list, [&] {
    tv::timingPoint("load-start");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "cannot read %s\n", argv[1]);
      QApplication::exit(1);
      return;
    }
    const QByteArray bytes = file.readAll();
    for (const QByteArray& line : bytes.split('\n')) {
      if (line.isEmpty()) continue;
      list.addItem(QString::fromUtf8(line.endsWith('\r') ? line.chopped(1) : line));
    }
    list.armed = true;
    list.viewport()->update();
  });
  return application.exec();
}
