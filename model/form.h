// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The main window as the handlers see it: its size and place in twips, its
// window state, and its elements in one fixed stacking order.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "model/element.h"

namespace tv {

// What the real window does when the model's window changes. The Qt host
// implements it; without one (unit tests) the model is the whole window.
class WindowBackend {
 public:
  virtual ~WindowBackend() = default;
  // Gives the window the size in twips. May adjust width and height to what the
  // window really got (device pixels, a minimum of one pixel). UI thread.
  virtual void resize(float& width, float& height) = 0;
  // Moves the window; left and top in twips, size unchanged.
  virtual void move(float left, double top) = 0;
  // WindowState: 0 normal, 1 minimised.
  virtual void setWindowState(int state) = 0;
  // The window system's handle of the window (the X window id here).
  virtual std::uintptr_t handle() const = 0;
};

// A description of one element as start-up builds it.
struct ElementInit {
  std::string_view name;
  Kind kind;
  float left, top, width, height;
  bool visible;
  bool onScreen;
  std::string_view caption;
  std::string_view text;
  std::string_view toolTip;
};

class Form {
 public:
  // Elements in stacking order, top-most first. The order never changes.
  Form(const ElementInit* rows, std::size_t count, float width, float height);

  // Finds an element by name; the name must be one of the skin's (a wrong name is a
  // programming error and aborts).
  Element& operator[](std::string_view name);
  const Element& operator[](std::string_view name) const;
  Element* find(std::string_view name);

  // The elements in stacking order. A span, not the vector: the set is fixed at
  // start-up, so pointers to elements (the router's capture, the native widgets)
  // stay valid for the form's life.
  std::span<Element> elements() { return elements_; }
  std::span<const Element> elements() const { return elements_; }

  // Outer size. Assigning a size that differs from the current one gives it to the
  // window and runs the Resize handler before returning.
  float Width() const { return width_; }
  float Height() const { return height_; }
  void setWidth(float w);
  void setHeight(float h);
  // Inner area: the window has no frame, so it equals the outer size.
  float ScaleWidth() const { return width_; }
  float ScaleHeight() const { return height_; }

  float Left() const { return left_; }
  float Top() const { return top_; }
  // Moves the window, keeping its size.
  void Move(float left, double top);

  int WindowState() const { return windowState_; }
  void setWindowState(int state);

  std::uintptr_t hWnd() const { return backend_ ? backend_->handle() : 0; }

  // The Resize handler; runs on every change of size and when the host reports a
  // minimise or restore.
  std::function<void()> Resize;
  void runResize() {
    if (Resize) Resize();
  }

  // The host reports what the window system did on its own.
  void windowMoved(float left, float top) {
    left_ = left;
    top_ = top;
  }
  void windowResized(float w, float h);
  void windowStateChanged(int state) { windowState_ = state; }

  void setBackend(WindowBackend* backend) { backend_ = backend; }

 private:
  void applySize(float w, float h);

  std::vector<Element> elements_;
  float width_, height_;
  float left_ = 0, top_ = 0;
  int windowState_ = 0;
  WindowBackend* backend_ = nullptr;
};

}  // namespace tv
