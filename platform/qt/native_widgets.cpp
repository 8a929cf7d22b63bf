#include "platform/qt/native_widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace tv {

// Each override lets the widget do its own work first (a double-click selects
// before the handler reads the selection), then forwards, then accepts, so the
// event does not also bubble up to the window and arrive twice. The base class
// may call another of these handlers itself (a list's double-click on its empty
// area runs its press handler): such a nested call is the same event and is not
// forwarded again.
#define TV_FORWARD(Class, Base, method) \
  void Class::method(QMouseEvent* e) {  \
    if (inBase_) {                      \
      Base::method(e);                  \
      return;                           \
    }                                   \
    inBase_ = true;                     \
    Base::method(e);                    \
    inBase_ = false;                    \
    forward_(e);                        \
    e->accept();                        \
  }

ChannelListView::ChannelListView(PointerForward forward, QWidget* parent)
    : QListView(parent), forward_(std::move(forward)) {
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  setUniformItemSizes(true);
  setEditTriggers(NoEditTriggers);
  setSelectionMode(SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::NoFrame);
}

TV_FORWARD(ChannelListView, QListView, mousePressEvent)
TV_FORWARD(ChannelListView, QListView, mouseReleaseEvent)
TV_FORWARD(ChannelListView, QListView, mouseDoubleClickEvent)
TV_FORWARD(ChannelListView, QListView, mouseMoveEvent)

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
  QListView::keyPressEvent(e);
}

// A screen reader hears the list, then the row the keys start from: the list
// tells only of rows that become current while it has the focus. After the
// toolkit has told of the list itself, which it does once this returns.
void ChannelListView::focusInEvent(QFocusEvent* e) {
  QListView::focusInEvent(e);
  if (!QAccessible::isActive()) return;
  QTimer::singleShot(0, this, [this] {
    if (!hasFocus() || !currentIndex().isValid()) return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(currentIndex().row());
    QAccessible::updateAccessibility(&focus);
  });
}

AddressEdit::AddressEdit(PointerForward forward, QWidget* parent) : QLineEdit(parent), forward_(std::move(forward)) {
  setMouseTracking(true);
}

TV_FORWARD(AddressEdit, QLineEdit, mousePressEvent)
TV_FORWARD(AddressEdit, QLineEdit, mouseReleaseEvent)
TV_FORWARD(AddressEdit, QLineEdit, mouseDoubleClickEvent)
TV_FORWARD(AddressEdit, QLineEdit, mouseMoveEvent)

#undef TV_FORWARD

}  // namespace tv
