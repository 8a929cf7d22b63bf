// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The channel panel's rows, read straight from the list box element's entries
// when they are drawn or asked for, so that a very long list costs nothing
// per row here.
#pragma once

#include <QAbstractListModel>

#include "model/element.h"

namespace tv {

class ChannelListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit ChannelListModel(const Element& list, QObject* parent = nullptr) : QAbstractListModel(parent), list_(list) {}

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Announces the entries appended since the last call (entries are only ever appended).
  void follow();

 private:
  const Element& list_;
  int rows_ = 0;
};

}  // namespace tv
