// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/qt/native_widgets.h"

namespace tv {

ChannelListView::ChannelListView(PointerForward forward, QWidget* parent)
    : QAbstractItemView(parent), forward_(std::move(forward)) {
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  setEditTriggers(NoEditTriggers);
  setSelectionMode(SingleSelection);
  setSelectionBehavior(SelectRows);
  setVerticalScrollMode(ScrollPerItem);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::NoFrame);
}

int ChannelListView::rows() const { return model() ? model()->rowCount(rootIndex()) : 0; }

int ChannelListView::firstRow() const { return verticalScrollBar()->value(); }

int ChannelListView::wholeRows() const { return std::max(1, viewport()->height() / rowHeight_); }

int ChannelListView::verticalOffset() const { return firstRow() * rowHeight_; }

QRect ChannelListView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.parent() != rootIndex()) return {};
  // In 64 bits: a row far below the viewport lies beyond what an int holds.
  const qint64 top = (static_cast<qint64>(index.row()) - firstRow()) * rowHeight_;
  const qint64 far = 1 << 24;
  return QRect(0, static_cast<int>(std::clamp(top, -far, far)), viewport()->width(), rowHeight_);
}

QModelIndex ChannelListView::indexAt(const QPoint& point) const {
  if (point.y() < 0 || !model()) return {};
  const qint64 row = firstRow() + point.y() / rowHeight_;
  return row < rows() ? model()->index(static_cast<int>(row), 0, rootIndex()) : QModelIndex();
}

void ChannelListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  const int row = index.row(), first = firstRow(), whole = wholeRows();
  int to = first;
  switch (hint) {
    case PositionAtTop:
      to = row;
      break;
    case PositionAtBottom:
      to = row - whole + 1;
      break;
    case PositionAtCenter:
      to = row - whole / 2;
      break;
    case EnsureVisible:
      if (row < first)
        to = row;
      else if (row >= first + whole)
        to = row - whole + 1;
      break;
  }
  verticalScrollBar()->setValue(to);
}

void ChannelListView::keyboardSearch(const QString& search) {
  const int count = rows();
  if (count == 0 || search.isEmpty()) return;
  const QModelIndex current = currentIndex();
  const qint64 from = current.isValid() ? current.row() + 1 : 0;
  for (qint64 i = 0; i < std::min(count, kSearchRows); ++i) {
    const QModelIndex index = model()->index(static_cast<int>((from + i) % count), 0, rootIndex());
    if (!index.data().toString().startsWith(search, Qt::CaseInsensitive)) continue;
    setCurrentIndex(index);
    scrollTo(index);
    return;
  }
}

QModelIndex ChannelListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  const int count = rows();
  if (count == 0) return {};
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return model()->index(0, 0, rootIndex());
  qint64 row = current.row();
  switch (action) {
    case MoveUp:
    case MovePrevious:
      --row;
      break;
    case MoveDown:
    case MoveNext:
      ++row;
      break;
    case MovePageUp:
      row -= wholeRows();
      break;
    case MovePageDown:
      row += wholeRows();
      break;
    case MoveHome:
      row = 0;
      break;
    case MoveEnd:
      row = count - 1;
      break;
    case MoveLeft:
    case MoveRight:
      break;
  }
  return model()->index(static_cast<int>(std::clamp<qint64>(row, 0, count - 1)), 0, rootIndex());
}

void ChannelListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) {
  const QRect r = rect.normalized();
  const int count = rows();
  if (count == 0) return;
  const qint64 top = std::clamp<qint64>(firstRow() + qint64{std::max(0, r.top())} / rowHeight_, 0, count - 1);
  const qint64 bottom = std::clamp<qint64>(firstRow() + qint64{std::max(0, r.bottom())} / rowHeight_, top, count - 1);
  const QItemSelection selection(model()->index(static_cast<int>(top), 0, rootIndex()),
                                 model()->index(static_cast<int>(bottom), 0, rootIndex()));
  selectionModel()->select(selection, flags);
}

QRegion ChannelListView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  const int first = firstRow(), last = first + wholeRows();
  for (const QItemSelectionRange& range : selection) {
    const int top = std::max(range.top(), first), bottom = std::min(range.bottom(), last);
    if (top > bottom) continue;
    const QRect a = visualRect(model()->index(top, 0, rootIndex()));
    region += QRect(a.topLeft(), QSize(a.width(), (bottom - top + 1) * rowHeight_));
  }
  return region;
}

void ChannelListView::updateGeometries() {
  // Every row is as tall as the first says it must be, and holds a line of
  // Thai with its marks above and below, whichever row holds one. Measured
  // once there is a row: laying out Thai loads the Thai word-break dictionary
  // (about 7 ms), which an empty panel at start-up need not wait for.
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QModelIndex first = model() && rows() > 0 ? model()->index(0, 0, rootIndex()) : QModelIndex();
  const int hint = first.isValid() ? itemDelegateForIndex(first)->sizeHint(option, first).height() : 0;
  if (first.isValid() && (thaiLine_ == 0 || font() != thaiSizedFor_)) {
    thaiSizedFor_ = font();
    QTextLayout layout(QString::fromUtf8("ผู้ใหญ่ ที่นี่"), font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    thaiLine_ = static_cast<int>(std::ceil(line.height()));
  }
  rowHeight_ = std::max({1, hint, thaiLine_});
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, std::max(0, rows() - wholeRows()));
  bar->setPageStep(wholeRows());
  bar->setSingleStep(1);
  QAbstractItemView::updateGeometries();
}

void ChannelListView::scrollContentsBy(int, int) { viewport()->update(); }

void ChannelListView::rowsInserted(const QModelIndex& parent, int start, int end) {
  QAbstractItemView::rowsInserted(parent, start, end);
  updateGeometries();
  viewport()->update();
}

void ChannelListView::paintEvent(QPaintEvent* e) {
  QPainter painter(viewport());
  const int count = rows();
  if (count == 0) return;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QModelIndex current = currentIndex();
  const int first = firstRow() + e->rect().top() / rowHeight_;
  const int last = std::min(count - 1, firstRow() + e->rect().bottom() / rowHeight_);
  for (int row = first; row <= last; ++row) {
    const QModelIndex index = model()->index(row, 0, rootIndex());
    QStyleOptionViewItem o = option;
    o.rect = visualRect(index);
    o.index = index;
    if (selectionModel()->isSelected(index)) o.state |= QStyle::State_Selected;
    if (index == current && hasFocus()) o.state |= QStyle::State_HasFocus;
    if (!isEnabled()) o.state &= ~QStyle::State_Enabled;
    itemDelegateForIndex(index)->paint(&painter, o, index);
  }
}

// Enter on the panel plays nothing; the list's own keys (arrows, paging) stay.
// Enter and Space go to the handlers; the list's own keys (arrows, paging,
// typing a name) stay, and a Space while a name is being typed is part of the
// name. Enter never falls through to the window.
void ChannelListView::keyPressEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  const bool typing = typed_.isValid() && typed_.elapsed() < QApplication::keyboardInputInterval();
  if ((enter || (e->key() == Qt::Key_Space && !typing)) && ((onKey && onKey(e)) || enter)) {
    e->accept();
    return;
  }
  if (!e->text().isEmpty() && e->text().at(0).isPrint()) typed_.start();
  QAbstractItemView::keyPressEvent(e);
}

// A screen reader hears of each row the keys move to, by its place in the list.
void ChannelListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QAbstractItemView::currentChanged(current, previous);
  if (!QAccessible::isActive() || !current.isValid() || !hasFocus()) return;
  QAccessibleEvent focus(this, QAccessible::Focus);
  focus.setChild(current.row());
  QAccessible::updateAccessibility(&focus);
}

// A screen reader hears the list, then the row the keys start from: the list
// tells only of rows that become current while it has the focus. After the
// toolkit has told of the list itself, which it does once this returns.
void ChannelListView::focusInEvent(QFocusEvent* e) {
  QAbstractItemView::focusInEvent(e);
  if (!QAccessible::isActive()) return;
  QTimer::singleShot(0, this, [this] {
    if (!hasFocus() || !currentIndex().isValid()) return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(currentIndex().row());
    QAccessible::updateAccessibility(&focus);
  });
}

}  // namespace tv
