// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "platform/qt/player_place.h"

#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <cmath>

#include "platform/qt/full_screen_window.h"
#include "platform/qt/player_keys.h"
#include "platform/qt/twips.h"
#include "support/display_text/display_text.h"

namespace tv {

PlayerPlace::PlayerPlace(QWidget& window, Player& player, const Element& element, const Element& plate, Hooks hooks)
    : window_(window),
      player_(player),
      element_(element),
      plate_(plate),
      hooks_(std::move(hooks)),
      view_(player, StripPlacement::Below),
      plateShown_(plate.Caption) {
  view_.onFullScreen = [this](bool on) { hooks_.fullScreen(on); };
  view_.onChanged = [this] { window_.update(rect()); };
  // A new frame repaints the picture alone: not the bars beside it, nor the
  // player's strip; nothing while the player fills the screen in a window of its own.
  listening_ = player_.listen({.repaintNeeded = [this] { window_.update(rect()); },
                               .frameReady =
                                   [this] {
                                     if (fullScreen_) return;
                                     const QRect r = rect();
                                     window_.update(view_.pictureArea(r.size()).translated(r.topLeft()));
                                   }});
  // The desktop's media keys work the player wherever the focus is in the window.
  for (const Qt::Key key : mediaKeys()) {
    auto* shortcut = new QShortcut(QKeySequence(key), &window_);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &window_, [this, key] {
      if (const auto action = mediaPlayerKey(key)) view_.key(*action);
    });
  }
}

PlayerPlace::~PlayerPlace() = default;

QRect PlayerPlace::rect() const { return pixelRect(element_); }

void PlayerPlace::setFullScreen(bool on) {
  fullScreen_ = on;
  view_.setFullScreen(on);
  if (on) {
    if (!fullScreenWindow_) {
      fullScreenWindow_ = std::make_unique<FullScreenWindow>(player_, [this](bool want) { hooks_.fullScreen(want); });
      fullScreenWindow_->onKey = [this](QKeyCombination k) {
        const auto key = routedKey(k);
        return key && hooks_.key(*key);
      };
    }
    fullScreenWindow_->cover(window_);
  } else {
    fullScreenWindow_->uncover();
    window_.activateWindow();  // the focus comes back to where it was in the window
  }
  tellPictureHeight();
  window_.update(rect());
}

void PlayerPlace::follow(int coveredFrom) {
  tellPictureHeight();
  if (coveredFrom != coveredFrom_) {
    coveredFrom_ = coveredFrom;
    view_.setCoveredFrom(coveredFrom);
    window_.update(rect());
  }
  // In full screen there is no name plate to see: the new channel's name shows over the picture.
  if (plate_.Caption != plateShown_) {
    plateShown_ = plate_.Caption;
    if (fullScreen_ && fullScreenWindow_) fullScreenWindow_->showName(displayText(plateShown_));
  }
}

// An adaptive stream plays the variant that fits the lines the picture is
// shown on: the player's rectangle above its strip, or the screen in full
// screen (where the strip lies over the picture).
void PlayerPlace::tellPictureHeight() {
  const QScreen* shown = window_.screen();
  const int logical = fullScreen_ && shown ? shown->geometry().height() : rect().height() - kStripHeight;
  player_.setPictureHeight(static_cast<int>(std::lround(logical * window_.devicePixelRatioF())));
}

void PlayerPlace::pointer(Event ev, const MouseArgs& a) {
  const QPointF pos(a.X / kTwipsPerPixel, a.Y / kTwipsPerPixel);
  const QSize area = rect().size();
  switch (ev) {
    case Event::MouseDown:
      if (a.Button == 1) view_.press(pos, area);
      break;
    case Event::MouseMove:
      view_.move(pos, area, (a.Button & 1) != 0);
      break;
    case Event::MouseUp:
      if (a.Button == 1) view_.release(pos, area);
      break;
    case Event::DblClick:
      view_.doubleClick(area);
      break;
    default:
      break;
  }
}

QString PlayerPlace::toolTipAt(QPoint at) const {
  const QRect r = rect();
  return view_.toolTipAt(QPointF(at - r.topLeft()), r.size());
}

}  // namespace tv
