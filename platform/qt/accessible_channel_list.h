// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The channel panel for assistive technology: a list whose items are the
// channels. An item's "activate" plays it as a double-click on it does.
#pragma once

#include <QAccessibleWidget>
#include <unordered_map>

namespace tv {

class ChannelListView;
class ChannelItem;

class AccessibleChannelList : public QAccessibleWidget {
 public:
  explicit AccessibleChannelList(ChannelListView* view);
  // Qt deletes it with its view; it deletes the items it made.
  ~AccessibleChannelList() override;

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

  // Null once the view is gone.
  ChannelListView* view() const;

 private:
  // Made when first asked for: a list may hold hundreds of thousands of channels.
  mutable std::unordered_map<int, ChannelItem*> items_;
};

}  // namespace tv
