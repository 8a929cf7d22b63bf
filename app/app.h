// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The running system without its toolkit: the window model built from the skin,
// the handlers' context and the pointer router that feeds the routing table.
#pragma once

#include <functional>
#include <string_view>

#include "model/context.h"
#include "model/form.h"
#include "model/keys.h"
#include "model/router.h"

namespace tv {

class App {
 public:
  // channelHost: host[:port] of the channel server, the program's setting.
  App(WindowSystem& system, MediaPlayer& player, Downloader& downloader, std::string_view channelHost);
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Runs the load handler; the host shows the window and then calls resized().
  void load();
  // Runs the Resize handler (after the first show, a minimise and a restore).
  void resized() { form_.runResize(); }

  Form& form() { return form_; }
  Router& router() { return router_; }
  Context& context() { return context_; }

  // Delivers an element event to its handler, if it has one. Pointer events on a
  // hosted component (the player's own control strip) also go to onComponent.
  void dispatch(Element& element, Event event, const MouseArgs& args);
  std::function<void(Element&, Event, const MouseArgs&)> onComponent;
  // Delivers a key on an element to its handler; false when it takes no such key.
  bool key(std::string_view element, Key key);
  // Whether channel up (by -1) or down (+1) would play something now.
  bool canStepChannel(int by) const;

 private:
  Form form_;
  Context context_;
  Router router_;
};

}  // namespace tv
