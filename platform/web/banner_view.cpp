// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The banner's HTML view: the only file that talks to QtWebEngine. It is built
// into libtelvane-banner.so, which the executable loads only after its first
// paint, so that the web engine's start-up cost stays off that path.
//
// The banner is someone else's page shown inside our window. It may show
// itself and load its own frames, but it may not take the window anywhere
// else: clicked links go to the user's browser, pop-ups and script-driven
// navigations are refused, and nothing is written to disk.
#include <signal.h>

#include <QAuthenticator>
#include <QChildEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <exception>
#include <utility>

#include "platform/web/banner_abi.h"
#include "platform/web/frame_throttle.h"
#include "platform/web/renderer_budget.h"

namespace {

void openInBrowser(const QUrl& url) {
  // Only web addresses leave the banner; a page must not make the desktop
  // open local files or arbitrary handlers.
  if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) QDesktopServices::openUrl(url);
}

// QtWebEngine aborts the whole process when its helper or its data files are
// missing, so look for them the way it does before touching it.
QString missingWebEnginePart() {
  QString process = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
  if (process.isEmpty()) {
    process = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QLatin1String("/QtWebEngineProcess");
    if (!QFileInfo(process).isExecutable())
      process = QCoreApplication::applicationDirPath() + QLatin1String("/QtWebEngineProcess");
  }
  if (!QFileInfo(process).isExecutable()) return QStringLiteral("QtWebEngineProcess");

  QString resources = qEnvironmentVariable("QTWEBENGINE_RESOURCES_PATH");
  if (resources.isEmpty()) resources = QLibraryInfo::path(QLibraryInfo::DataPath) + QLatin1String("/resources");
  // (icudtl.dat is not checked: builds against the system's ICU have none.)
  const QString pak = resources + QLatin1String("/qtwebengine_resources.pak");
  return QFileInfo::exists(pak) ? QString() : pak;
}

QWebEngineProfile* makeOffTheRecordProfile() {
  // A profile without a storage name is off the record: cookies, cache and
  // site data live in memory only and vanish with the profile.
  auto* profile = new QWebEngineProfile();
  profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
  profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
  profile->setSpellCheckEnabled(false);

  QWebEngineSettings* s = profile->settings();
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
  s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
  s->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
  s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
  s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
  s->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
  s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
  s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
  // The banner is 137 x 13 px; a scroll bar would cover all of it.
  s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
  // Chromium's error page makes no sense at this size; a failed load stays blank.
  s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  s->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
  return profile;
}

// Chromium reports a link followed by script (a.click()) as a clicked link,
// with no word on whether the user did it. So a click counts as the user's
// only when the user pressed a button or key on the banner just before; each
// such input lets one link out.
class UserActivation {
 public:
  void noteInput() {
    m_last = Clock::now();
    m_pending = true;
  }
  bool consume() {
    const bool recent = m_pending && Clock::now() - m_last < std::chrono::seconds(2);
    m_pending = false;
    return recent;
  }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point m_last;
  bool m_pending = false;
};

class BannerPage final : public QWebEnginePage {
 public:
  explicit BannerPage(QObject* parent) : QWebEnginePage(makeOffTheRecordProfile(), parent) {
    // The page is destroyed before its children, so the profile, as its
    // child, outlives it as QtWebEngine requires.
    profile()->setParent(this);

    connect(this, &QWebEnginePage::urlChanged, this, [this] {
      // The first document is committed: any redirect from now on comes
      // from the page's script, not from the server.
      if (m_load == Load::Redirecting) m_load = Load::Committed;
    });
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
      setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
    connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
      // target="_blank" links arrive here rather than as navigations;
      // leaving the request unanswered opens no window.
      if (request.isUserInitiated() && m_activation.consume()) openInBrowser(request.requestedUrl());
    });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::quotaRequested, this, [](QWebEngineQuotaRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    // An empty authenticator cancels the request instead of asking the user.
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [](const QUrl&, QAuthenticator* auth) { *auth = QAuthenticator(); });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [](const QUrl&, QAuthenticator* auth, const QString&) { *auth = QAuthenticator(); });
  }

  void noteUserInput() { m_activation.noteInput(); }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (!isMainFrame) return true;  // the banner's own frames
    switch (m_load) {
      case Load::NotStarted:
        m_load = Load::Redirecting;  // the load we started ourselves
        return true;
      case Load::Redirecting:
        if (type == NavigationTypeRedirect) return true;  // the server moving the banner page
        break;
      case Load::Committed:
        break;
    }
    if (type == NavigationTypeLinkClicked && m_activation.consume()) openInBrowser(url);
    // Everything else would take the banner away from its page: script
    // location changes, form posts, reloads, history.
    return false;
  }

  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

  // The defaults open dialogs; a banner gets none.
  QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }
  void javaScriptAlert(const QUrl&, const QString&) override {}
  bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
  bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

 private:
  enum class Load { NotStarted, Redirecting, Committed };
  Load m_load = Load::NotStarted;
  UserActivation m_activation;
};

// The view tells its page about the user's presses and keys. They reach the
// render widget that QtWebEngine creates (and re-creates after a renderer
// crash) as a child of the view, so each new child is watched; its frames are
// paced to what a banner needs: 15 a second, a ticker's step of about 3 px.
// The view also opens the dialogs the page has no say in (a colour field's
// picker) as its own children; each is refused as it is shown.
constexpr int kFrameIntervalMs = 66;

class BannerView final : public QWebEngineView {
 public:
  explicit BannerView(QWidget* parent) : QWebEngineView(parent), m_page(new BannerPage(this)) {
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setPage(m_page);
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ChildAdded) {
      if (QObject* child = static_cast<QChildEvent*>(e)->child(); child->isWidgetType()) {
        child->installEventFilter(this);
        if (child->inherits("QQuickWidget")) tv::web::FrameThrottle::pace(child, kFrameIntervalMs);
      }
    }
    // Polished just before it is first shown, when it is whole. Refused now,
    // while it opens, it would be shown regardless; refused next, it is gone
    // before the window manager maps it. (Kept off the screen instead, it
    // leaves the window deaf to the pointer once it is gone.)
    if (e->type() == QEvent::ChildPolished) {
      if (auto* dialog = qobject_cast<QDialog*>(static_cast<QChildEvent*>(e)->child()))
        QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    }
    return QWebEngineView::event(e);
  }

  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::KeyPress:
        m_page->noteUserInput();
        break;
      default:
        break;
    }
    return QWebEngineView::eventFilter(watched, e);
  }

 private:
  BannerPage* m_page;
};

// Holds the page's renderer to its budget. A page that stays over it is
// stopped for good: its renderer is killed (a page that spins cannot be asked
// to stop) and the view hidden, so the banner's place shows the window
// beneath. Sampling reads a few small files in /proc once a second and sends
// the page a trivial script, which only a main thread that still runs its
// tasks answers; the window never waits on the renderer.
class RendererWatch final : public QObject {
 public:
  RendererWatch(QWebEnginePage* page, QWidget* view) : QObject(page), m_page(page), m_view(view) {
    connect(&m_timer, &QTimer::timeout, this, &RendererWatch::sample);
    m_timer.start(1000);
  }

 private:
  void sample() {
    const qint64 pid = m_page->renderProcessPid();
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - m_last).count();
    m_last = now;
    const bool answered = std::exchange(m_answered, false);
    probe();
    if (pid != m_pid) {  // a new renderer (the first, or after a crash)
      m_pid = pid;
      m_rule = tv::web::BudgetRule();
    }
    const std::optional<tv::web::ProcessUsage> usage = tv::web::rendererUsage(pid);
    if (!usage) return;
    if (const std::optional<tv::web::Overrun> over = m_rule.sample(*usage, seconds, answered)) {
      m_timer.stop();
      m_view->hide();
      ::kill(static_cast<pid_t>(pid), SIGKILL);
      std::fprintf(stderr, "telvane: the banner was stopped: %s\n", reason(*over));
    }
  }

  void probe() {
    // In a world of its own, which the page's script never sees. An answer
    // may come late or, when its frame goes, never; each second asks again.
    const QPointer<RendererWatch> self(this);
    m_page->runJavaScript(QStringLiteral("1"), QWebEngineScript::ApplicationWorld, [self](const QVariant& result) {
      if (self && result.isValid()) self->m_answered = true;
    });
  }

  static const char* reason(tv::web::Overrun over) {
    switch (over) {
      case tv::web::Overrun::Memory:
        return "its page used too much memory";
      case tv::web::Overrun::Processor:
        return "its page used too much processor";
      case tv::web::Overrun::Silence:
        return "its page stopped answering while it kept the processor busy";
    }
    return "";
  }

  using Clock = std::chrono::steady_clock;
  QWebEnginePage* m_page;
  QWidget* m_view;
  QTimer m_timer;
  Clock::time_point m_last = Clock::now();
  qint64 m_pid = 0;
  bool m_answered = false;
  tv::web::BudgetRule m_rule;
};

QWidget* createBanner(QWidget* parent, const QUrl& url) {
  if (const QString missing = missingWebEnginePart(); !missing.isEmpty()) {
    std::fprintf(stderr, "telvane: no banner: the web engine is incomplete (%s not found)\n", qPrintable(missing));
    return nullptr;
  }

  auto* view = new BannerView(parent);
  // Until the page paints, and where it never does, the banner keeps the
  // container's colour rather than the web engine's white.
  view->page()->setBackgroundColor(parent->palette().color(QPalette::Window));

  // Fill the container and follow its size.
  if (QLayout* layout = parent->layout()) {
    layout->addWidget(view);
  } else {
    auto* fill = new QVBoxLayout(parent);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->setSpacing(0);
    fill->addWidget(view);
  }
  new RendererWatch(view->page(), view);
  view->load(url);
  return view;
}

}  // namespace

extern "C" Q_DECL_EXPORT QWidget* telvane_create_banner(QWidget* parent, const char* urlUtf8) {
  if (!parent || !urlUtf8) return nullptr;
  const QUrl url = QUrl::fromUserInput(QString::fromUtf8(urlUtf8));
  if (!url.isValid()) {
    std::fprintf(stderr, "telvane: no banner: invalid address \"%s\"\n", urlUtf8);
    return nullptr;
  }
  try {
    return createBanner(parent, url);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "telvane: no banner: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "telvane: no banner: unexpected failure\n");
  }
  return nullptr;
}
