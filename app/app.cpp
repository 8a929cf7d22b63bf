// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "app/app.h"

#include <array>
#include <string>

#include "app/addresses.h"
#include "app/channel_playback.h"
#include "app/key_table.h"
#include "app/routing_table.h"
#include "skin/build_form.h"

namespace tv {

namespace {

Form startForm(std::string_view channelHost) {
  // Kept in a named local so that the text outlives the buildForm call that is given it.
  const std::string list = addresses::listAddress(channelHost);
  return buildForm(std::array{GivenText{"txtURL", list}});
}

}  // namespace

// form_ has to be built first, since context_ and router_ are both given it. The router's callback
// holds this App's address, so an App must stay where it was built.
App::App(WindowSystem& system, MediaPlayer& player, Downloader& downloader, std::string_view channelHost)
    : form_(startForm(channelHost)),
      context_{form_, system, player, downloader, std::string(channelHost)},
      router_(form_, [this](Element& e, Event ev, const MouseArgs& a) { dispatch(e, ev, a); }) {
  form_.Resize = [this] {
    if (Handler h = findHandler("Form1", On::Resize)) h(context_, MouseArgs{});
  };
}

void App::load() {
  if (Handler h = findHandler("Form1", On::Load)) h(context_, MouseArgs{});
}

void App::dispatch(Element& element, Event event, const MouseArgs& args) {
  // The component hears of the event before the handler can change the form, and also when the
  // element has no handler.
  if (element.kind == Kind::Hosted && onComponent) onComponent(element, event, args);
  if (Handler h = findHandler(element.Name, toOn(event))) h(context_, args);
}

bool App::key(std::string_view element, Key key) {
  Handler h = findKeyHandler(element, key);
  if (h) h(context_, MouseArgs{});
  // True means that a handler exists, not that it did anything: Enter on the panel with nothing
  // selected still counts as taken.
  return h != nullptr;
}

// The tv:: is needed: inside the class the bare name finds this member and hides the free
// function.
bool App::canStepChannel(int by) const { return tv::canStepChannel(form_, by); }

}  // namespace tv
