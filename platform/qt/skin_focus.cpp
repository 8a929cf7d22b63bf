// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/skin_focus.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

#include "model/router.h"
#include "platform/qt/twips.h"
#include "skin/controls.h"
#include "skin/skin_table.h"

namespace tv {

namespace {

int orderOf(const Element& e) { return kSkin[static_cast<std::size_t>(e.index)].focusOrder; }

const Element* atCentre(Form& form, const Element& e) {
  return hitTest(form, e.Left + e.Width / 2, e.Top + e.Height / 2);
}

// The picture that draws the same control in its other look (lit, pressed,
// checked), which stands in its place; null when it has none.
const Element* twinOf(Form& form, const Element& e) {
  for (const ControlRow& row : kControls)
    if (row.elements[0] == e.Name && !row.elements[1].empty()) return &form[row.elements[1]];
  return nullptr;
}

}  // namespace

SkinFocus::SkinFocus(QWidget& window, Form& form, const std::vector<std::pair<const Element*, QWidget*>>& natives)
    : window_(window), form_(form) {
  for (const Element& e : form.elements()) {
    if (orderOf(e) <= 0) continue;
    QWidget* widget = nullptr;
    for (const auto& [element, w] : natives)
      if (element == &e) widget = w;
    // A native kind without a widget never shows, so never takes the focus.
    const bool player = kSkin[static_cast<std::size_t>(e.index)].role == "player";
    if (e.kind == Kind::PictureBox || e.kind == Kind::Picture || player || widget)
      order_.push_back({&e, widget, twinOf(form, e)});
  }
  std::sort(order_.begin(), order_.end(),
            [](const Entry& a, const Entry& b) { return orderOf(*a.element) < orderOf(*b.element); });
}

const SkinFocus::Entry* SkinFocus::current() const {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || focus->window() != &window_) return nullptr;
  for (const Entry& entry : order_) {
    if (entry.widget ? (entry.widget == focus || entry.widget->isAncestorOf(focus))
                     : (focus == &window_ && entry.element == painted_))
      return &entry;
  }
  return nullptr;
}

bool SkinFocus::canTake(const Entry& entry) const {
  const Element& e = *entry.element;
  // A control whose other look shows in its place is still there to press.
  const Element* hit = atCentre(form_, e);
  if (!hit || (hit != &e && hit != entry.twin) || !hit->onScreen) return false;
  if (!entry.widget) return true;
  // The banner's container hands the focus to its web view, which hands it to its own surface.
  const QWidget* target = entry.widget;
  while (target->focusProxy()) target = target->focusProxy();
  return entry.widget->isVisible() && entry.widget->isEnabled() && (target->focusPolicy() & Qt::TabFocus);
}

void SkinFocus::give(const Entry& entry, bool forward) {
  const Qt::FocusReason reason = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
  if (entry.widget) {
    entry.widget->setFocus(reason);
    return;
  }
  painted_ = entry.element;
  window_.setFocus(reason);
  if (onPainted) onPainted(*painted_);
}

bool SkinFocus::step(bool forward) {
  const int n = static_cast<int>(order_.size());
  const Entry* cur = current();
  const int from = cur ? static_cast<int>(cur - order_.data()) : (forward ? -1 : n);
  for (int k = 1; k <= n; ++k) {
    const int i = ((from + (forward ? k : -k)) % n + n) % n;
    if (canTake(order_[static_cast<std::size_t>(i)])) {
      give(order_[static_cast<std::size_t>(i)], forward);
      return true;
    }
  }
  return false;
}

void SkinFocus::enter() {
  if (!current()) step(true);
}

void SkinFocus::take(const Element& element) {
  for (const Entry& entry : order_)
    if (entry.element == &element && canTake(entry)) return give(entry, true);
}

void SkinFocus::follow() {
  const Entry* cur = current();
  if (!cur || cur->widget || canTake(*cur)) return;
  const Element* instead = atCentre(form_, *cur->element);
  for (const Entry& entry : order_) {
    if (entry.element == instead && canTake(entry)) return give(entry, true);
  }
  step(true);
}

const Element* SkinFocus::painted() const {
  const Entry* cur = current();
  return cur && !cur->widget ? cur->element : nullptr;
}

QRect SkinFocus::ring() const {
  const Entry* cur = current();
  return cur ? pixelRect(*cur->element).adjusted(-2, -2, 2, 2) : QRect();
}

}  // namespace tv
