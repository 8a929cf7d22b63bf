// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/hosted_widgets.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include "model/form.h"
#include "platform/qt/channel_list_model.h"
#include "platform/qt/player_keys.h"
#include "platform/qt/utf8_text.h"
#include "platform/qt/tool_tip_text.h"
#include "platform/qt/twips.h"
#include "skin/artwork/artwork.h"
#include "skin/skin_table.h"
#include "support/display_text/display_text.h"

namespace tv {

namespace {

// The skin's colours through the palette: style sheets would cost several
// milliseconds before the first paint.
void applyColours(QWidget* w, const SkinRow& row) {
  QPalette pal = w->palette();
  if (row.background <= 0xFFFFFF) pal.setColor(QPalette::Base, QColor::fromRgb(row.background));
  if (row.foreground <= 0xFFFFFF) pal.setColor(QPalette::Text, QColor::fromRgb(row.foreground));
  w->setPalette(pal);
}

}  // namespace

HostedWidgets::HostedWidgets(QWidget& window, Hooks hooks) : window_(window), hooks_(std::move(hooks)) {}

void HostedWidgets::make(Form& form) {
  const Element& banner = form[skinRowWithRole("banner").name];
  for (Element& e : form.elements())
    if (QWidget* w = make(e, &e == &banner)) natives_.emplace_back(&e, w);
  if (!banner_) return;
  QObject::connect(qApp, &QApplication::focusChanged, banner_, [banner = banner_](QWidget*, QWidget* now) {
    // The web engine makes the surface that takes the banner's focus itself,
    // unnamed: a screen reader would meet a nameless filler.
    if (now && banner->isAncestorOf(now) && now->accessibleName().isEmpty())
      now->setAccessibleName(banner->accessibleName());
  });
}

QWidget* HostedWidgets::make(Element& e, bool banner) {
  const SkinRow& row = kSkin[static_cast<std::size_t>(e.index)];
  if (e.kind == Kind::ListBox) {
    list_ = new ChannelListView(hooks_.pointer, &window_);
    listModel_ = new ChannelListModel(e, list_);
    list_->setModel(listModel_);
    list_->setFont(skinFont(row.font.family, row.font.points, row.font.bold));
    applyColours(list_, row);
    QObject::connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, list_,
                     [&e](const QModelIndex& now) { e.ListIndex = now.isValid() ? now.row() : -1; });
    list_->setAccessibleName(qs(row.role));
    list_->onKey = [this, &e](QKeyEvent* k) {
      const auto key = routedKey(k->keyCombination());
      return key && hooks_.key(e, *key);
    };
    // Selected as the first press of a double-click selects it, then the double-click itself.
    list_->onActivate = [this, &e](int entry) {
      const QModelIndex index = listModel_->index(entry);
      if (!index.isValid() || !e.Visible || !list_->isVisible()) return;
      list_->scrollTo(index);
      list_->setCurrentIndex(index);
      const QPoint at = list_->viewport()->mapTo(&window_, list_->visualRect(index).center());
      hooks_.doubleClick(toTwips(at.x()), toTwips(at.y()));
    };
    return list_;
  }
  // The text boxes that are built hidden only hold texts for the update; no
  // handler ever shows them, so they need no widget.
  if (e.kind == Kind::TextBox && !e.Visible) return nullptr;
  if (e.kind == Kind::TextBox) {
    auto* edit = new AddressEdit(hooks_.pointer, &window_);
    applyColours(edit, row);
    edit->setFont(skinFont("", 8.25f, false));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [&e](const QString& t) { e.Text = t.toStdString(); });
    QObject::connect(edit, &QLineEdit::returnPressed, edit, [this, &e] { hooks_.key(e, Key::Enter); });
    edit->setAccessibleName(qs(row.role));
    return edit;
  }
  if (banner) {
    banner_ = new QWidget(&window_);
    // The skin's colour until the banner's page paints, and where it never
    // does (no server, an error); the web view takes it from the palette.
    QPalette pal = banner_->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(kFieldColour));
    banner_->setPalette(pal);
    banner_->setAutoFillBackground(true);
    // It takes the focus through its web view, once there is one.
    banner_->setFocusPolicy(Qt::NoFocus);
    banner_->setAccessibleName(qs(row.role));
    return banner_;
  }
  return nullptr;
}

void HostedWidgets::sync() {
  for (const auto& [element, widget] : natives_) sync(*element, widget);
}

void HostedWidgets::sync(const Element& e, QWidget* w) {
  const QRect r = pixelRect(e);
  if (w->geometry() != r) w->setGeometry(r);
  if (w->isEnabled() != e.Enabled) w->setEnabled(e.Enabled);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    const QString text = QString::fromStdString(e.Text);
    if (edit->text() != text) edit->setText(text);
  }
  if (w == list_) {
    listModel_->follow();
    // A handler chose the entry (channel up and down): the panel shows it.
    if (list_->currentIndex().row() != e.ListIndex && e.ListIndex < listModel_->rowCount()) {
      const QModelIndex index = listModel_->index(e.ListIndex);
      list_->setCurrentIndex(index);
      if (index.isValid()) list_->scrollTo(index);
    }
    // Set on every pointer move over the panel; built again only when it changed.
    if (const std::string_view prefix = shownBytes(e.ToolTipText);
        tipSize_ != e.ToolTipText.size() || tipPrefix_ != prefix) {
      tipPrefix_ = prefix;
      tipSize_ = e.ToolTipText.size();
      list_->viewport()->setToolTip(toolTipFor(e.ToolTipText, list_));
    }
  }
  const bool shown = e.Visible && !r.isEmpty();
  if (w->isVisible() != shown) w->setVisible(shown);
}

void HostedWidgets::layOutRows() {
  if (list_) list_->doItemsLayout();
}

}  // namespace tv
