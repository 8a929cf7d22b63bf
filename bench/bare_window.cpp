// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// A frameless window of the skin's size that paints one colour and reports
// "first-paint" as the program does: what a window costs before any skin.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include "support/timing/timing.h"

namespace {

class BareWindow : public QWidget {
 public:
  BareWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("bare"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(651, 415);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor(0xa1, 0xb7, 0xde));
    if (!painted_) tv::timingPoint("first-paint");
    painted_ = true;
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  tv::timingPoint("main");
  QApplication application(argc, argv);
  tv::timingPoint("application-made");
  BareWindow window;
  window.show();
  return application.exec();
}
