// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The skin's native kinds as child widgets of the window: the channel panel,
// the address box and the banner's container, made once in stacking order
// (being children they stand above every painted element, as the skin has
// them) and brought in line with their elements after every event.
//
// Threads: the UI thread only.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/keys.h"
#include "platform/qt/native_widgets.h"

namespace tv {

class Form;
struct Element;
class ChannelListView;
class ChannelListModel;

class HostedWidgets {
 public:
  struct Hooks {
    PointerForward pointer;                             // every pointer event on a widget, for the router
    std::function<bool(const Element&, Key)> key;       // a key for the element's handlers; true when taken
    std::function<void(float x, float y)> doubleClick;  // a double-click at a window point, in twips
  };
  HostedWidgets(QWidget& window, Hooks hooks);

  // Makes the widgets of `form`'s native elements.
  void make(Form& form);
  // Each native element with its widget, in stacking order.
  const std::vector<std::pair<const Element*, QWidget*>>& widgets() const { return natives_; }
  // Brings every widget in line with its element: place, enabled, text,
  // the panel's chosen entry and tooltip, shown or hidden.
  void sync();
  // Lays out the panel's new rows now rather than from the view's timer.
  void layOutRows();
  // The banner's container, where the web view is placed once it is loaded.
  QWidget* banner() const { return banner_; }

 private:
  QWidget* make(Element& e, bool banner);
  void sync(const Element& e, QWidget* w);

  QWidget& window_;
  Hooks hooks_;
  std::vector<std::pair<const Element*, QWidget*>> natives_;
  ChannelListView* list_ = nullptr;
  ChannelListModel* listModel_ = nullptr;
  QWidget* banner_ = nullptr;
  // The panel's tooltip source as last set, bounded as a caption is.
  std::string tipPrefix_;
  std::size_t tipSize_ = 0;
};

}  // namespace tv
