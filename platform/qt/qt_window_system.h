// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The window-system services of the handlers on Qt: the clipboard, the screen's
// mouse pointer, the event pump, the program's folder and the user's data
// folder, ending the program, keeping the window on top (the EWMH above state)
// modal messages (plain text), and work run aside on a thread of its own.
#pragma once

#include <functional>
#include <memory>

#include "model/window_system.h"
#include "platform/qt/aside_thread.h"

namespace tv {

class HostWindow;

class QtWindowSystem : public WindowSystem {
 public:
  void attach(HostWindow* window) { window_ = window; }
  // Runs f on the UI thread from the event loop, then brings the window in
  // line with the model as after any input: how a result that arrives on
  // another thread reaches a handler. Any thread.
  void later(std::function<void()> f);

  void clearClipboard() override;
  void setMousePointer(int shape) override;
  void doEvents() override;
  std::string appPath() override;
  std::string dataPath() override;
  void endProgram() override;
  bool ending() const override;
  // Sets or clears _NET_WM_STATE_ABOVE through the window's QWindow, which
  // keeps the window mapped, in place and with the same X id (a widget window
  // flag would re-create it). Returns 0 when hWnd is not our window.
  std::int32_t SetWindowPos(std::uintptr_t hWnd, std::intptr_t insertAfter, std::int32_t x, std::int32_t y,
                            std::int32_t cx, std::int32_t cy, std::uint32_t flags) override;
  void showError(const std::string& title, const std::string& message) override;
  // The work on one thread for the whole run, made at the first call.
  void runAside(AsideWork work, std::function<void()> done) override;

 private:
  HostWindow* window_ = nullptr;
  bool waiting_ = false;
  bool ending_ = false;
  // Last: ended first, while the rest is still there for a job that finishes.
  std::unique_ptr<AsideThread> aside_;
};

}  // namespace tv
