// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The skin for assistive technology. Beside the native widgets, which present
// themselves, the window's accessible object holds one child per control of
// skin/controls.h, the name plate as a label and the player's strip; hidden
// twins and decorative pictures are not in the tree. A control's press gives
// the router what a real click at its centre gives, so no handler can tell the
// two apart. Everything here is made by its window and deleted with it.
#pragma once

#include <QString>
#include <memory>
#include <vector>

class QAccessibleInterface;

namespace tv {

struct Element;
class Form;
class HostWindow;
class PlayerAccessible;
class Player;
class AccessibleControl;

class SkinAccessibility {
 public:
  SkinAccessibility(HostWindow& window, Form& form, Player& player);
  // Deletes every interface it made: none outlives the window.
  ~SkinAccessibility();
  SkinAccessibility(const SkinAccessibility&) = delete;
  SkinAccessibility& operator=(const SkinAccessibility&) = delete;

  // The window's children besides its native widgets: the controls, then the player.
  int count() const;
  QAccessibleInterface* child(int index) const;
  int indexOf(const QAccessibleInterface* child) const;
  // The control or the player that `e` draws, or null.
  QAccessibleInterface* of(const Element& e) const;

  // Tells assistive technology what the last event changed. UI thread, after every event.
  void update();
  // The keyboard focus went to the painted element `e`, held by the window itself.
  void focusMoved(const Element& e);
  // Tells assistive technology `message` wherever the focus is (full screen on and off).
  void say(const QString& message);

 private:
  friend class AccessibleControl;
  HostWindow& window_;
  Form& form_;
  std::vector<AccessibleControl*> controls_;  // one per row of kControls, held by Qt's cache
  std::unique_ptr<PlayerAccessible> player_;
  const Element* playerElement_;
};

// Installs, once per process, the factory for the skin's window, its channel
// panel and the application (which leaves out windows never put on screen).
void installSkinAccessibility();

}  // namespace tv
