// The list box and text box kinds as native widgets. They behave as the
// toolkit's own (selection, scrolling, editing) and also hand every pointer
// event to the window once, so that the skin's handlers see them.
#pragma once

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <functional>

class QMouseEvent;

namespace tv {

using PointerForward = std::function<void(QMouseEvent*)>;

class ChannelListView : public QListView {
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

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;

 private:
  PointerForward forward_;
  bool inBase_ = false;
  QElapsedTimer typed_;  // since the last letter typed to find a row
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
