// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The list box and text box kinds as native widgets. They behave as the
// toolkit's own (selection, scrolling, editing) and also hand every pointer
// event to the window once, so that the skin's handlers see them.
#pragma once

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QLineEdit>
#include <functional>

class QMouseEvent;

namespace tv {

using PointerForward = std::function<void(QMouseEvent*)>;

// The channel panel. Every row has the first row's height, so that a row's
// place is a product and nothing is laid out per row: a list of millions of
// channels costs what a list of ten does. The vertical scroll bar counts rows.
class ChannelListView : public QAbstractItemView {
  Q_OBJECT
 public:
  ChannelListView(PointerForward forward, QWidget* parent);

  // Plays the entry as a double-click on it does (for assistive technology).
  void activate(int row) {
    if (onActivate) onActivate(row);
  }
  std::function<void(int row)> onActivate;
  // A key for the handlers (Enter, Space); true when one took it.
  std::function<bool(QKeyEvent*)> onKey;

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  // A typed letter selects the next row whose name starts with it, among the
  // next kSearchRows rows: the toolkit's own search reads every row, which in
  // a list of millions would hold the window for seconds.
  void keyboardSearch(const QString& search) override;
  static constexpr int kSearchRows = 20000;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override { return 0; }
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex&) const override { return false; }
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void paintEvent(QPaintEvent* e) override;

  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  int rows() const;
  int firstRow() const;
  // Rows that show whole in the viewport; at least one.
  int wholeRows() const;

  PointerForward forward_;
  bool inBase_ = false;
  QElapsedTimer typed_;  // since the last letter typed to find a row
  int rowHeight_ = 1;
  QFont thaiSizedFor_;
  int thaiLine_ = 0;
};

class AddressEdit : public QLineEdit {
  Q_OBJECT
 public:
  AddressEdit(PointerForward forward, QWidget* parent);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  PointerForward forward_;
  bool inBase_ = false;
};

}  // namespace tv
