#include "app/app.h"

#include "skin/build_form.h"
#include "skin/routing_table.h"

namespace tv {

App::App(WindowSystem& system, MediaPlayer& player, Downloader& downloader)
    : form_(buildForm()),
      context_{form_, system, player, downloader},
      router_(form_, [this](Element& e, Event ev, const MouseArgs& a) { dispatch(e, ev, a); }) {
  form_.Resize = [this] {
    if (Handler h = findHandler("Form1", On::Resize)) h(context_, MouseArgs{});
  };
}

void App::load() {
  if (Handler h = findHandler("Form1", On::Load)) h(context_, MouseArgs{});
}

void App::dispatch(Element& element, Event event, const MouseArgs& args) {
  if (element.kind == Kind::Hosted && onComponent) onComponent(element, event, args);
  if (Handler h = findHandler(element.Name, toOn(event))) h(context_, args);
}

}  // namespace tv
