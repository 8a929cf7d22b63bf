// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/channel_list_model.h"

#include "support/display_text/display_text.h"
#include "support/timing/timing.h"

namespace tv {

int ChannelListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant ChannelListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_) return {};
  // The delegate elides what it is given, but shapes all of it first; only
  // the part that can show is read (and decoded) from a long name.
  return displayText(list_.List.at(static_cast<std::size_t>(index.row()), kShownBytes + 1));
}

void ChannelListModel::follow() {
  const int now = static_cast<int>(std::min<std::size_t>(list_.List.size(), INT32_MAX));
  if (now <= rows_) return;
  beginInsertRows(QModelIndex(), rows_, now - 1);
  rows_ = now;
  endInsertRows();
  timingPoint("panel-filled");
}

}  // namespace tv
