#include "platform/qt/qt_window_system.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <QWindow>

#include "platform/qt/host_window.h"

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

std::string QtWindowSystem::appPath() { return QCoreApplication::applicationDirPath().toStdString(); }

std::string QtWindowSystem::dataPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
}

void QtWindowSystem::endProgram() {
  if (window_) {
    window_->end();
    window_->hide();
  }
  QCoreApplication::exit(0);
}

std::int32_t QtWindowSystem::SetWindowPos(std::uintptr_t hWnd, std::intptr_t insertAfter, std::int32_t, std::int32_t,
                                          std::int32_t, std::int32_t, std::uint32_t) {
  if (!window_ || !window_->windowHandle() || hWnd != window_->handle()) return 0;
  if (insertAfter != -1 && insertAfter != -2) return 0;
  window_->windowHandle()->setFlag(Qt::WindowStaysOnTopHint, insertAfter == -1);
  return 1;
}

void QtWindowSystem::showError(const std::string& title, const std::string& message) {
  // What the handler has done so far (the channels it listed) is on screen
  // behind the message, not only after it is closed.
  if (window_) window_->drawNow();
  QMessageBox::warning(window_, QString::fromStdString(title), QString::fromStdString(message));
}

}  // namespace tv
