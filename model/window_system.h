// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// What the handlers ask of the window system besides the window itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace tv {

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Empties the desktop's clipboard (the CLIPBOARD selection).
  virtual void clearClipboard() = 0;
  // The screen's mouse pointer: 0 default, 11 hourglass. Applies to the whole program.
  virtual void setMousePointer(int shape) = 0;
  // Processes every pending event once and returns.
  virtual void doEvents() = 0;
  // The folder of the program's executable.
  virtual std::string appPath() = 0;
  // The user's data folder: $XDG_DATA_HOME, by default ~/.local/share.
  virtual std::string dataPath() = 0;
  // Ends the program at once with exit status 0; no further handler runs.
  virtual void endProgram() = 0;
  // True once the program is ending (endProgram ran, or the window was
  // closed): a handler that let events run, or waited for a result, stops there.
  virtual bool ending() const = 0;
  // Keeps the window above others (insertAfter -1) or returns it to the normal
  // order (-2). Flags 3: no move, no size. Returns nonzero on success.
  virtual std::int32_t SetWindowPos(std::uintptr_t hWnd, std::intptr_t insertAfter, std::int32_t x, std::int32_t y,
                                    std::int32_t cx, std::int32_t cy, std::uint32_t flags) = 0;
  // Runs work on a thread of its own, after any work given before, and then
  // done on the UI thread, so that files and long lists never hold the window.
  // work must not touch the window model; stop turns true when the program
  // ends, and the work should then return soon. done never runs once the
  // program is ending.
  using AsideWork = std::function<void(const std::atomic<bool>& stop)>;
  virtual void runAside(AsideWork work, std::function<void()> done) = 0;
  // A modal message to the user.
  virtual void showError(const std::string& title, const std::string& message) = 0;
};

}  // namespace tv
