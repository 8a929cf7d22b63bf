// Start-up: the window and its elements from the skin, the player opening the
// start-up stream, the load handler, the window shown and laid out once; the
// banner's web engine only after the first paint, so that it never delays it.
#include <malloc.h>

#include <QApplication>
#include <QByteArray>
#include <QTimer>
#include <cstdlib>

#include "app/addresses.h"
#include "app/app.h"
#include "main/settings.h"
#include "platform/net/curl_downloader.h"
#include "platform/qt/host_window.h"
#include "platform/qt/mpris.h"
#include "platform/qt/qt_window_system.h"
#include "platform/web/banner_loader.h"
#include "playback/player/player_component.h"
#include "support/display_text/display_text.h"
#include "support/timing/timing.h"

int main(int argc, char** argv) {
  tv::timingPoint("main");
  // libvlc starts and stops many threads on every channel change; with glibc's
  // default of one heap arena per thread the freed memory stays spread over
  // dozens of arenas and the program grows by about 0.5 MB a change. One arena
  // keeps it flat (measured over 200 changes with a sound server: +112 MB with
  // the default, +10 MB with two arenas, +4 MB with one, for the player alone).
  mallopt(M_ARENA_MAX, 1);
  // The window places itself and its parts, which Wayland does not allow a
  // client: on a Wayland desktop run through XWayland.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  tv::web::prepareProcess();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("telvane"));
  QApplication::setApplicationDisplayName(QStringLiteral("Telvane"));
  QApplication::setDesktopFileName(QStringLiteral("org.telvane.Telvane"));
  tv::timingPoint("application-made");

  tv::PlayerComponent player;
  tv::QtWindowSystem system;
  // The download runs on a thread of its own; its result comes back through
  // the event loop, so the update's remaining steps run on the UI thread.
  tv::CurlDownloader downloader([&system](std::function<void()> f) { system.later(std::move(f)); });
  tv::App app(system, player, downloader, TELVANE_CHANNEL_HOST);
  tv::HostWindow window(app.form(), app.router(), player);
  app.onComponent = [&window](tv::Element& e, tv::Event ev, const tv::MouseArgs& a) {
    window.componentInput(e, ev, a);
  };
  system.attach(&window);
  tv::timingPoint("window-made");

  // The player opens the start-up stream right after the first paint, and the
  // banner's web engine, which holds the UI thread for about 100 ms while it
  // starts, comes after the first picture (or after 2 s without one), so that
  // neither delays what the user sees first.
  QTimer bannerLater;
  bannerLater.setSingleShot(true);
  QObject::connect(&bannerLater, &QTimer::timeout, &window, [&window] {
    const QString page = QString::fromStdString(tv::addresses::bannerPage(TELVANE_BANNER_HOST));
    if (QWidget* view = tv::web::createBanner(window.bannerContainer(), page))
      window.bannerContainer()->setFocusProxy(view);
  });
  QObject::connect(&player, &tv::PlayerComponent::frameReady, &bannerLater, [&bannerLater] {
    if (bannerLater.remainingTime() > 0) bannerLater.start(0);
  });
  // The desktop's media controls, with the name plate's text as what plays
  // (as the plate shows it: a bounded prefix of what the server named).
  tv::Mpris mpris(player, [&app] { return tv::displayText(app.form()["Label1"].Caption); });
  window.onKey = [&app](std::string_view element, tv::Key key) { return app.key(element, key); };
  // MPRIS's previous and next are the player's channel up and down.
  mpris.step = [&window, &app](int by) {
    window.routeKey(app.form()["WindowsMediaPlayer1"], by > 0 ? tv::Key::PageDown : tv::Key::PageUp);
  };
  mpris.canStep = [&app](int by) { return app.canStepChannel(by); };
  window.onFirstPaint = [&player, &bannerLater, &mpris] {
    player.setURL(tv::addresses::startupStream(TELVANE_CHANNEL_HOST), tv::AddressOrigin::Server);
    mpris.publish();
    bannerLater.start(2000);
  };
  app.load();
  window.afterEvent();
  window.show();
  tv::timingPoint("shown");
  app.resized();
  window.afterEvent();
  return application.exec();
}
