// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "model/form.h"

#include <cstdio>
#include <cstdlib>

namespace tv {

// Builds the elements from the rows, a row's place becoming the element's index, and keeps the
// window's size, place and state in step with the backend when there is one. Sizes assigned by
// handlers go to the backend first; those the window system chose come in through windowResized,
// which does not send them back. Both paths return early when nothing changed.
Form::Form(const ElementInit* rows, std::size_t count, float width, float height) : width_(width), height_(height) {
  elements_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const ElementInit& r = rows[i];
    Element e;
    e.Name = r.name;
    e.kind = r.kind;
    e.index = static_cast<int>(i);
    e.onScreen = r.onScreen;
    e.Left = r.left;
    e.Top = r.top;
    e.Width = r.width;
    e.Height = r.height;
    e.Visible = r.visible;
    e.Caption = r.caption;
    e.Text = r.text;
    e.ToolTipText = r.toolTip;
    elements_.push_back(std::move(e));
  }
}

Element* Form::find(std::string_view name) {
  for (Element& e : elements_)
    if (e.Name == name) return &e;
  return nullptr;
}

Element& Form::operator[](std::string_view name) {
  if (Element* e = find(name)) return *e;
  std::fprintf(stderr, "telvane: no element named %.*s\n", static_cast<int>(name.size()), name.data());
  std::abort();
}

const Element& Form::operator[](std::string_view name) const { return const_cast<Form&>(*this)[name]; }

void Form::applySize(float w, float h) {
  // Also ends the recursion when a Resize handler assigns the size it already has.
  if (w == width_ && h == height_) return;
  // The backend may adjust w and h, so they are stored only afterwards and Resize sees the size
  // really given.
  if (backend_) backend_->resize(w, h);
  width_ = w;
  height_ = h;
  runResize();
}

void Form::setWidth(float w) { applySize(w, height_); }
void Form::setHeight(float h) { applySize(width_, h); }

void Form::windowResized(float w, float h) {
  if (w == width_ && h == height_) return;
  width_ = w;
  height_ = h;
  runResize();
}

void Form::Move(float left, double top) {
  if (backend_) backend_->move(left, top);
  left_ = left;
  top_ = static_cast<float>(top);
}

void Form::setWindowState(int state) {
  windowState_ = state;
  if (backend_) backend_->setWindowState(state);
}

}  // namespace tv
