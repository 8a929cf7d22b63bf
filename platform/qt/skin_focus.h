// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The keyboard focus across the skin, in the skin's focus order (the player,
// the channel panel, the banner, the play tile, the address box, the address
// toggle, then the title strip's and the name plate's pictures: update, on
// top, the sizing pad, the panel toggle, minimise, exit). The native kinds take it as widgets; the painted ones are
// held by the window itself, which draws a ring around whichever element has it. Elements hidden, or covered where a
// click would press them, are passed over.
#pragma once

#include <QRect>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace tv {

struct Element;
class Form;

class SkinFocus {
 public:
  // `natives`: each native element with its widget.
  SkinFocus(QWidget& window, Form& form, const std::vector<std::pair<const Element*, QWidget*>>& natives);

  // Tab (forward) or Shift+Tab: gives the focus to the next element that can
  // take it now, around the end. False when none can.
  bool step(bool forward);
  // Puts the focus on the first element that can take it, unless part of the window has it.
  void enter();
  // Puts the focus on `element` (the player, when it is pressed), if it can take it now.
  void take(const Element& element);
  // After every event: when the painted element with the focus can no longer
  // take it, the focus goes to what now stands in its place, or else on.
  void follow();

  // The painted element holding the focus, while the window itself has it.
  const Element* painted() const;
  // Where the ring goes, in window pixels; empty when the focus is not in the window.
  QRect ring() const;

  // The focus went to a painted element.
  std::function<void(const Element&)> onPainted;

 private:
  struct Entry {
    const Element* element;
    QWidget* widget;                // null for a painted element
    const Element* twin = nullptr;  // a picture's other look, in the same place
  };
  const Entry* current() const;
  bool canTake(const Entry& entry) const;
  void give(const Entry& entry, bool forward);

  QWidget& window_;
  Form& form_;
  std::vector<Entry> order_;
  const Element* painted_ = nullptr;
};

}  // namespace tv
