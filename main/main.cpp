// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Start-up: the command line, one Telvane per desktop session, the window and
// its elements from the skin, the player opening the start-up stream (or the
// address given), the load handler, the window shown and laid out once; the
// banner's web engine only after the first paint, so that it never delays it.
#include <malloc.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "app/addresses.h"
#include "app/app.h"
#include "app/command_line.h"
#include "main/now_playing.h"
#include "main/settings.h"
#include "platform/net/curl_downloader.h"
#include "platform/net/curl_stream.h"
#include "platform/qt/host_window.h"
#include "platform/qt/mpris.h"
#include "platform/qt/qt_window_system.h"
#include "platform/web/banner_loader.h"
#include "playback/player/player_component.h"
#include "support/display_text/display_text.h"
#include "support/timing/timing.h"

namespace {

tv::CommandLine readCommandLine(const QStringList& arguments) {
  std::vector<std::string> words;
  for (qsizetype i = 1; i < arguments.size(); ++i) words.push_back(arguments[i].toStdString());
  const std::vector<std::string_view> views(words.begin(), words.end());
  return tv::parseCommandLine(views, QDir::currentPath().toStdString());
}

// The desktop names a typed address by itself (bounded, as the plate would
// show it), a channel by the name plate's text.
constexpr qsizetype kTitleChars = 200;

}  // namespace

int main(int argc, char** argv) {
  tv::timingPoint("main");
  // --help and --version need no display: they are answered before the
  // application object, which would open one.
  {
    std::vector<std::string_view> raw(argv + 1, argv + argc);
    const tv::CommandLine early = tv::parseCommandLine(raw, "");
    if (early.action == tv::CommandLine::Action::Help) {
      std::fputs(tv::usageText("telvane").c_str(), stdout);
      return 0;
    }
    if (early.action == tv::CommandLine::Action::Version) {
      std::puts("Telvane " TELVANE_VERSION);
      return 0;
    }
  }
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
  // What is left once Qt has taken its own options (-display, -platform, ...).
  const tv::CommandLine command = readCommandLine(QCoreApplication::arguments());
  if (command.action == tv::CommandLine::Action::Error) {
    std::fprintf(stderr, "telvane: %s\nTry \"telvane --help\".\n", command.error.c_str());
    return 2;
  }
  // One Telvane per session: a second start hands its address to the first
  // and ends. Should the first not answer, this one plays on its own, off the bus.
  const QString given = QString::fromStdString(command.address);
  const tv::MprisName name = tv::claimMprisName();
  if (name == tv::MprisName::Taken) {
    const QString failed = tv::handOverToRunning(given);
    if (failed.isEmpty()) return 0;
    std::fprintf(stderr, "telvane: the Telvane already running did not answer (%s); playing here\n",
                 qUtf8Printable(failed));
  }
  tv::timingPoint("bus-claimed");

  // The player reads every http and https address through our own client.
  tv::PlayerComponent player({.streams = std::make_shared<tv::CurlStreamOpener>()});
  tv::NowPlaying nowPlaying(player);
  tv::QtWindowSystem system;
  // The download runs on a thread of its own; its result comes back through
  // the event loop, so the update's remaining steps run on the UI thread.
  tv::CurlDownloader downloader([&system](std::function<void()> f) { system.later(std::move(f)); });
  tv::App app(system, nowPlaying, downloader, TELVANE_CHANNEL_HOST);
  tv::timingPoint("player-made");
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
  // The desktop's media controls. An address that comes from the desktop
  // before the first paint (the command line, a second start) plays in place
  // of the start-up stream.
  bool painted = false;
  std::string pending = command.address;
  const auto open = [&painted, &pending, &nowPlaying](const std::string& address) {
    if (painted)
      nowPlaying.setURL(address, tv::AddressOrigin::Typed);
    else
      pending = address;
  };
  tv::Mpris mpris(player,
                  [&app, &nowPlaying] {
                    const QString url = QString::fromStdString(nowPlaying.url());
                    if (nowPlaying.origin() == tv::AddressOrigin::Typed)
                      return tv::MprisTrack{tv::displayText(url, kTitleChars), url};
                    return tv::MprisTrack{tv::displayText(app.form()["Label1"].Caption), url};
                  },
                  {.open = [&open](const QString& address) { open(address.toStdString()); },
                   .raise =
                       [&window] {
                         if (window.isMinimized()) window.showNormal();
                         window.raise();
                         window.activateWindow();
                       },
                   .quit = [&system] { system.endProgram(); }});
  if (name == tv::MprisName::Ours) mpris.publish();
  window.onKey = [&app](std::string_view element, tv::Key key) { return app.key(element, key); };
  // MPRIS's previous and next are the player's channel up and down.
  mpris.step = [&window, &app](int by) {
    window.routeKey(app.form()["WindowsMediaPlayer1"], by > 0 ? tv::Key::PageDown : tv::Key::PageUp);
  };
  mpris.canStep = [&app](int by) { return app.canStepChannel(by); };
  window.onFirstPaint = [&nowPlaying, &bannerLater, &painted, &pending] {
    painted = true;
    if (pending.empty())
      nowPlaying.setURL(tv::addresses::startupStream(TELVANE_CHANNEL_HOST), tv::AddressOrigin::Server);
    else
      nowPlaying.setURL(pending, tv::AddressOrigin::Typed);
    bannerLater.start(2000);
  };
  app.load();
  window.afterEvent();
  window.show();
  tv::timingPoint("shown");
  app.resized();
  window.afterEvent();
  const int code = application.exec();
  // The window is gone and nothing is left to write (the list is stored
  // before its handler returns). An orderly teardown would keep the user
  // waiting: libvlc plays out its sound buffer (most of a second) before its
  // stop returns, a read may wait on the network, and the web engine waits
  // for its processes. The process ends here instead, once the answer to a
  // Quit is out; the sound server drops the stream, the bus the name, and the
  // web engine's processes end with their parent.
  if (name == tv::MprisName::Ours) tv::flushSessionBus();
  std::fflush(nullptr);
  std::_Exit(code);
}
