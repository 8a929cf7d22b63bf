// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/qt_window_system.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <QWindow>

#include "platform/qt/host_window.h"
#include "support/display_text/display_text.h"

namespace tv {

void QtWindowSystem::clearClipboard() { QGuiApplication::clipboard()->clear(QClipboard::Clipboard); }

void QtWindowSystem::setMousePointer(int shape) {
  if (shape == 11 && !waiting_) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    waiting_ = true;
  } else if (shape != 11 && waiting_) {
    QGuiApplication::restoreOverrideCursor();
    waiting_ = false;
  }
}

void QtWindowSystem::doEvents() {
  // What the handler has shown so far is drawn before the events run.
  if (window_) {
    window_->afterEvent();
    window_->repaint();
  }
  QCoreApplication::processEvents();
}

void QtWindowSystem::later(std::function<void()> f) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [this, f = std::move(f)] {
        f();
        if (window_ && !ending()) window_->afterEvent();
      },
      Qt::QueuedConnection);
}

std::string QtWindowSystem::appPath() { return QCoreApplication::applicationDirPath().toStdString(); }

std::string QtWindowSystem::dataPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
}

void QtWindowSystem::endProgram() {
  ending_ = true;
  if (window_) {
    window_->end();
    window_->hide();
  }
  QCoreApplication::exit(0);
}

bool QtWindowSystem::ending() const { return ending_ || (window_ && window_->ended()); }

std::int32_t QtWindowSystem::SetWindowPos(std::uintptr_t hWnd, std::intptr_t insertAfter, std::int32_t, std::int32_t,
                                          std::int32_t, std::int32_t, std::uint32_t) {
  if (!window_ || !window_->windowHandle() || hWnd != window_->handle()) return 0;
  if (insertAfter != -1 && insertAfter != -2) return 0;
  window_->windowHandle()->setFlag(Qt::WindowStaysOnTopHint, insertAfter == -1);
  return 1;
}

void QtWindowSystem::runAside(AsideWork work, std::function<void()> done) {
  if (!aside_) aside_ = std::make_unique<AsideThread>();
  aside_->post([this, work = std::move(work), done = std::move(done)](const std::atomic<bool>& stop) mutable {
    work(stop);
    if (stop) return;
    later([this, done = std::move(done)] {
      if (!ending()) done();
    });
  });
}

void QtWindowSystem::showError(const std::string& title, const std::string& message) {
  // A message for a window that is gone would stand alone on the screen.
  if (ending()) return;
  // What the handler has done so far (the channels it listed) is on screen
  // behind the message, not only after it is closed.
  if (window_) window_->drawNow();
  // The message may quote a server (a reason phrase): it is shown as the
  // text it is, never as markup that could load images or resize the box.
  QMessageBox box(QMessageBox::Warning, displayText(title), displayText(message), QMessageBox::Ok, window_);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace tv
