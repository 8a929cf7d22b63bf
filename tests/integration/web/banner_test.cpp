// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The banner as the user meets it: the real web engine, loaded late from
// libtelvane-banner.so into a frameless window, showing pages served over
// loopback HTTP, clicked with real mouse events.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <QApplication>
#include <QColor>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "page_server.h"
#include "platform/web/banner_loader.h"

namespace tv::web::test {
namespace {

using namespace std::chrono_literals;

// Safety limit only: the web engine starts in well under a second here.
constexpr auto kPatience = 20s;

const QColor kBannerColour(0x2a, 0x7f, 0xd4);

std::string page(const std::string& body, const std::string& script = {}) {
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
         "html,body{margin:0;height:100%;background:#2a7fd4}"
         "a{display:block;width:100%;height:100%}</style></head><body>" +
         body + "<script>" + script + "</script></body></html>";
}

// QTest::qWaitFor and qWait sleep between rounds of events, and the web
// engine runs its own work on this thread's event loop, which they would
// slow down many times over; so this keeps the loop running.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (condition()) loop.quit();
  });
  QTimer::singleShot(limit, &loop, &QEventLoop::quit);
  poll.start(10);
  if (!condition()) loop.exec();
  return condition();
}

// A page's pulse: it asks for /beat ten times a second for as long as it lives.
const std::string kBeat = "var pulse = 0; setInterval(function () { new Image().src = '/beat?' + pulse++; }, 100);";

// Waits until the page has beaten `rounds` more times: it lived on through
// that many turns of its own loop, so whatever it set off before (a
// navigation, a pop-up, a dialog) has had its time to reach the server or the
// window. False when the beat stopped: the page was left or replaced.
bool livesOn(const PageServer& server, int rounds = 5) {
  const auto beats = [&] {
    const auto all = server.requests();
    return std::count(all.begin(), all.end(), "/beat");
  };
  const auto first = beats();
  return waitFor([&] { return beats() >= first + rounds; });
}

// Stands in for the user's browser: receives what the banner hands to the desktop.
class DesktopOpener : public QObject {
  Q_OBJECT
 public:
  DesktopOpener() {
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
  }
  ~DesktopOpener() override {
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  }
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened << url; }
};

// The main window's shape: a frameless 651 x 415 window with the banner's
// 137 x 13 container where the resize layout puts it.
class BannerTest : public testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    window_->resize(651, 415);
    container_ = new QWidget(window_.get());
    container_->setGeometry(351, 348, 137, 13);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  QWidget* load(const std::string& url) {
    banner_ = createBannerFrom(QStringLiteral(TELVANE_BANNER_MODULE), container_, QString::fromStdString(url));
    return banner_;
  }

  QImage containerImage() const { return container_->grab().toImage(); }

  bool showsBannerColour() const {
    const QImage image = containerImage();
    const QPoint probes[] = {{1, 1}, {68, 6}, {135, 11}};
    for (QPoint p : probes) {
      if (QColor(image.pixel(p * image.devicePixelRatio())) != kBannerColour) return false;
    }
    return true;
  }

  QUrl bannerUrl() const { return banner_ ? banner_->property("url").toUrl() : QUrl(); }

  std::unique_ptr<QWidget> window_;
  QPointer<QWidget> container_;
  QPointer<QWidget> banner_;
};

TEST_F(BannerTest, ShowsThePageFillingItsContainer) {
  PageServer server({{"/first.html", page("")}});
  ASSERT_NE(load(server.url("/first.html")), nullptr);
  EXPECT_EQ(banner_->parentWidget(), container_.data());
  EXPECT_TRUE(waitFor([&] { return showsBannerColour(); }))
      << "corner pixel " << QColor(containerImage().pixel(1, 1)).name().toStdString();

  // Resizing the container resizes the view with it.
  container_->resize(200, 30);
  EXPECT_TRUE(waitFor([&] { return banner_->size() == QSize(200, 30); }));
}

TEST_F(BannerTest, FollowsTheServersRedirectsOnTheFirstLoad) {
  PageServer server({{"/real.html", page("")}}, {{"/first.html", "/moved.html"}, {"/moved.html", "/real.html"}});
  ASSERT_NE(load(server.url("/first.html")), nullptr);
  EXPECT_TRUE(waitFor([&] { return showsBannerColour(); }));
  EXPECT_EQ(bannerUrl(), QUrl(QString::fromStdString(server.url("/real.html"))));
}

struct ScriptCase {
  const char* name;
  const char* body;
  const char* onload;             // what the page's script does once it is loaded
  std::vector<const char*> away;  // where that would lead
  friend void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }
};

class BannerScriptTest : public BannerTest, public testing::WithParamInterface<ScriptCase> {};

// What a page's script does on its own opens nothing: no pop-up, no
// navigation, no link, neither in the banner nor in the browser.
TEST_P(BannerScriptTest, NeverLeavesThePageNorOpensAnything) {
  PageServer server(
      {{"/first.html", page(GetParam().body, std::string("window.onload = function () {") + GetParam().onload +
                                                 "  setTimeout(function () { new Image().src = '/done'; }, 200);"
                                                 "};" +
                                                 kBeat)}});
  DesktopOpener opener;
  ASSERT_NE(load(server.url("/first.html")), nullptr);
  ASSERT_TRUE(waitFor([&] { return server.wasRequested("/done"); }));
  // Gives a wrongly accepted navigation time to reach the server.
  EXPECT_TRUE(livesOn(server)) << "the page was left";

  for (const char* path : GetParam().away) EXPECT_FALSE(server.wasRequested(path)) << path;
  EXPECT_TRUE(opener.opened.isEmpty()) << opener.opened.first().toString().toStdString();
  EXPECT_EQ(bannerUrl(), QUrl(QString::fromStdString(server.url("/first.html"))));
  EXPECT_TRUE(showsBannerColour());
}

INSTANTIATE_TEST_SUITE_P(Scripts, BannerScriptTest,
                         testing::Values(ScriptCase{"PopUpAndNavigation",
                                                    "",
                                                    "  window.open('/popup.html');"
                                                    "  top.location = '/other.html';",
                                                    {"/popup.html", "/other.html"}},
                                         ScriptCase{"ClickedLinks",
                                                    "<a id=\"self\" href=\"/self.html\"></a>"
                                                    "<a id=\"blank\" href=\"/blank.html\" target=\"_blank\"></a>",
                                                    "  document.getElementById('blank').click();"
                                                    "  document.getElementById('self').click();",
                                                    {"/self.html", "/blank.html"}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LinkCase {
  const char* name;
  const char* target;
  friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << "target=" << c.target; }
};

class BannerLinkTest : public BannerTest, public testing::WithParamInterface<LinkCase> {};

TEST_P(BannerLinkTest, ClickedLinkOpensInTheDesktopBrowserNotInTheBanner) {
  PageServer server(
      {{"/first.html",
        page(std::string("<a id=\"ad\" href=\"/elsewhere.html\" target=\"") + GetParam().target + "\"></a>", kBeat)}});
  DesktopOpener opener;
  ASSERT_NE(load(server.url("/first.html")), nullptr);
  ASSERT_TRUE(waitFor([&] { return showsBannerColour(); }));
  ASSERT_TRUE(waitFor([&] { return banner_->focusProxy() != nullptr; }));

  // Chromium ignores clicks for about half a second after a page is
  // shown (a user would not notice), so click, at a pace that makes no
  // double click, until one is taken.
  QWidget* renderWidget = banner_->focusProxy();
  for (auto start = std::chrono::steady_clock::now();
       opener.opened.isEmpty() && std::chrono::steady_clock::now() - start < kPatience;) {
    QTest::mouseClick(renderWidget, Qt::LeftButton, {}, renderWidget->rect().center());
    waitFor([&] { return !opener.opened.isEmpty(); }, 700ms);
  }
  ASSERT_FALSE(opener.opened.isEmpty()) << "no click was taken";
  EXPECT_EQ(opener.opened, QList<QUrl>{QUrl(QString::fromStdString(server.url("/elsewhere.html")))});
  EXPECT_TRUE(livesOn(server)) << "the page was left";
  EXPECT_FALSE(server.wasRequested("/elsewhere.html"));
  EXPECT_EQ(bannerUrl(), QUrl(QString::fromStdString(server.url("/first.html"))));
}

INSTANTIATE_TEST_SUITE_P(Targets, BannerLinkTest,
                         testing::Values(LinkCase{"SameWindow", "_self"}, LinkCase{"NewWindow", "_blank"},
                                         LinkCase{"TopWindow", "_top"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A colour field opens a colour dialog over the window when it is clicked, or
// when the page clicks it on any click of the user's; the banner opens no
// window of any kind.
TEST_F(BannerTest, AClickOnAColourFieldOpensNoDialog) {
  PageServer server({{"/first.html", page("<input id=\"c\" type=\"color\">",
                                          "document.addEventListener('mousedown', function () {"
                                          "  new Image().src = '/clicked';"
                                          "  document.getElementById('c').click();"
                                          "});" +
                                              kBeat)}});
  ASSERT_NE(load(server.url("/first.html")), nullptr);
  ASSERT_TRUE(waitFor([&] { return banner_->focusProxy() != nullptr; }));
  ASSERT_TRUE(waitFor([&] { return showsBannerColour(); }));
  // Clicked until the page takes a click, as in the link test.
  QWidget* renderWidget = banner_->focusProxy();
  for (auto start = std::chrono::steady_clock::now();
       !server.wasRequested("/clicked") && std::chrono::steady_clock::now() - start < kPatience;) {
    QTest::mouseClick(renderWidget, Qt::LeftButton, {}, renderWidget->rect().center());
    waitFor([&] { return server.wasRequested("/clicked"); }, 700ms);
  }
  ASSERT_TRUE(server.wasRequested("/clicked")) << "no click was taken";
  EXPECT_TRUE(livesOn(server, 10));

  QStringList shown;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != window_.get() && w->isVisible())
      shown << QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" \"") + w->windowTitle() +
                   QLatin1Char('"');
  EXPECT_TRUE(shown.isEmpty()) << shown.join(QStringLiteral(", ")).toStdString();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the window is blocked";
}

std::vector<int> renderers();

// The banner's own profile goes with the banner, and only after the page
// that uses it: QtWebEngine requires the page to go first.
TEST_F(BannerTest, FreesItsProfileAfterItsPage) {
  PageServer server({{"/first.html", page("")}});
  ASSERT_NE(load(server.url("/first.html")), nullptr);
  QObject* pageObject = nullptr;
  QObject* profile = nullptr;
  for (QObject* o : banner_->findChildren<QObject*>()) {
    if (o->inherits("QWebEnginePage")) pageObject = o;
    if (o->inherits("QWebEngineProfile")) profile = o;
  }
  ASSERT_NE(pageObject, nullptr);
  ASSERT_NE(profile, nullptr) << "the profile is not the banner's";
  std::vector<std::string> gone;
  QObject::connect(pageObject, &QObject::destroyed, [&gone] { gone.push_back("page"); });
  QObject::connect(profile, &QObject::destroyed, [&gone] { gone.push_back("profile"); });
  delete banner_.data();
  EXPECT_TRUE(waitFor([&] { return gone.size() == 2; })) << "not freed";
  EXPECT_EQ(gone, (std::vector<std::string>{"page", "profile"}));
}

TEST_F(BannerTest, LeavesNoFilesBehind) {
  // Cookies (every answer sets one), local storage and a database: all must stay in memory.
  PageServer server({{"/first.html", page("",
                                          "document.cookie = 'mine=1; max-age=86400';"
                                          "localStorage.setItem('k', 'v');"
                                          "var r = indexedDB.open('db', 1);"
                                          "r.onupgradeneeded = function () { r.result.createObjectStore('s'); };"
                                          "r.onsuccess = function () { new Image().src = '/done'; };"
                                          "r.onerror = function () { new Image().src = '/done'; };")}});
  ASSERT_NE(load(server.url("/first.html")), nullptr);
  ASSERT_TRUE(waitFor([&] { return server.wasRequested("/done"); }));
  delete banner_.data();
  // Its profile goes with it, and with that its renderer.
  EXPECT_TRUE(waitFor([&] { return renderers().empty(); })) << "its renderer still runs";

  QStringList written;
  QDirIterator files(qEnvironmentVariable("HOME"), QDir::Files | QDir::Hidden | QDir::System,
                     QDirIterator::Subdirectories);
  while (files.hasNext()) written << files.next();
  EXPECT_TRUE(written.isEmpty()) << written.join(QLatin1Char('\n')).toStdString();
}

// The renderer processes below this one: with or without the zygote, the web
// engine starts them as our descendants.
std::vector<int> renderers() {
  std::map<int, int> parent;
  std::vector<int> rendering;
  QDirIterator procs(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
  while (procs.hasNext()) {
    const QString dir = procs.next();
    bool isPid = false;
    const int pid = QFileInfo(dir).fileName().toInt(&isPid);
    if (!isPid) continue;
    QFile status(dir + QStringLiteral("/status"));
    if (!status.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("PPid:")) parent[pid] = line.mid(5).trimmed().toInt();
    }
    QFile cmdline(dir + QStringLiteral("/cmdline"));
    if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("--type=renderer")) rendering.push_back(pid);
  }
  std::vector<int> ours;
  for (int pid : rendering) {
    for (int p = pid; p > 1; p = parent.count(p) ? parent[p] : 0) {
      if (p == QCoreApplication::applicationPid()) {
        ours.push_back(pid);
        break;
      }
    }
  }
  return ours;
}

// A machine with no processor to spare for the banner: every thread of the
// renderer is held to one processor, which a thread of this test keeps busy,
// so the renderer gets half of it at most.
class BusyProcessor {
 public:
  explicit BusyProcessor(const std::vector<int>& processes) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    int cpu = 0;
    while (cpu < CPU_SETSIZE - 1 && !CPU_ISSET(cpu, &allowed)) ++cpu;
    CPU_ZERO(&one_);
    CPU_SET(cpu, &one_);
    for (int pid : processes) {
      QDirIterator threads(QStringLiteral("/proc/%1/task").arg(pid), QDir::Dirs | QDir::NoDotAndDotDot);
      while (threads.hasNext()) {
        if (sched_setaffinity(QFileInfo(threads.next()).fileName().toInt(), sizeof one_, &one_) == 0) ++pinned_;
      }
    }
    spinner_ = std::jthread([this](std::stop_token stop) {
      pthread_setaffinity_np(pthread_self(), sizeof one_, &one_);
      while (!stop.stop_requested()) {
      }
    });
  }
  int pinnedThreads() const { return pinned_; }

 private:
  cpu_set_t one_;
  int pinned_ = 0;
  std::jthread spinner_;
};

struct HostilePage {
  const char* name;
  const char* script;
  bool busyMachine;
  friend void PrintTo(const HostilePage& c, std::ostream* os) { *os << c.name; }
};

class BannerBudgetTest : public BannerTest, public testing::WithParamInterface<HostilePage> {};

// A page that takes memory without end or spins a core is stopped: its
// renderer is gone and the banner's place shows the window beneath it, while
// the window's own events went on all the time. On a busy machine the
// spinning page gets less than a core and must still be found out.
TEST_P(BannerBudgetTest, AHostilePageIsStoppedAndItsPlaceShowsTheWindow) {
  PageServer server({{"/first.html", page("", GetParam().script)}});
  ASSERT_NE(load(server.url("/first.html")), nullptr);
  ASSERT_TRUE(waitFor([&] { return showsBannerColour(); }));
  ASSERT_FALSE(renderers().empty());
  std::optional<BusyProcessor> busy;
  if (GetParam().busyMachine) {
    busy.emplace(renderers());
    ASSERT_GT(busy->pinnedThreads(), 0);
  }

  // A timer of the window's thread keeps firing meanwhile.
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  tick.start(100);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(waitFor([&] { return banner_->isHidden(); }, 40s)) << "the page was not stopped";
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(waitFor([&] { return renderers().empty(); }, 10s)) << "its renderer still runs";
  EXPECT_GT(ticks, static_cast<int>(seconds * 10 / 2)) << "the window's events stalled";
  const QColor beneath = window_->palette().color(QPalette::Window);
  EXPECT_TRUE(waitFor([&] { return QColor(containerImage().pixel(1, 1)) == beneath; }))
      << QColor(containerImage().pixel(1, 1)).name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, BannerBudgetTest,
                         testing::Values(
                             // ArrayBuffers live outside the script heap and its limit; 64 MB
                             // every 100 ms, touched so that they are resident, up to 768 MB.
                             HostilePage{"MemoryHog",
                                         "var keep = []; var t = setInterval(function () {"
                                         "  for (var i = 0; i < 64; i++) keep.push(new Uint8Array(1 << 20).fill(1));"
                                         "  if (keep.length >= 768) clearInterval(t);"
                                         "}, 100);",
                                         false},
                             HostilePage{"EndlessLoop", "setTimeout(function () { for (;;) {} }, 100);", false},
                             HostilePage{"EndlessLoopOnABusyMachine", "setTimeout(function () { for (;;) {} }, 100);",
                                         true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OrdinaryPage {
  const char* name;
  std::string html;
  friend void PrintTo(const OrdinaryPage& c, std::ostream* os) { *os << c.name; }
};

// The demo's own banner: a ticker that runs for ever.
std::string demoBanner() {
  QFile file(QStringLiteral(TELVANE_DEMO_BANNER));
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Each page also asks for /tick once a second, so the test sees it live on.
const std::string kHeartbeat =
    "<script>var beat = 0; setInterval(function () { new Image().src = '/tick?' + beat++; }, 1000);</script>";

class BannerOrdinaryPageTest : public BannerTest, public testing::WithParamInterface<OrdinaryPage> {};

// Pages that keep working but answer are never stopped, not even when the
// machine gives them only half a processor, for more than twice as long as a
// silent page would be allowed.
TEST_P(BannerOrdinaryPageTest, KeepsRunningOnABusyMachine) {
  ASSERT_FALSE(GetParam().html.empty());
  PageServer server({{"/first.html", GetParam().html + kHeartbeat}});
  ASSERT_NE(load(server.url("/first.html")), nullptr);
  ASSERT_TRUE(waitFor([&] { return server.wasRequested("/tick"); }));
  ASSERT_FALSE(renderers().empty());
  BusyProcessor busy(renderers());
  ASSERT_GT(busy.pinnedThreads(), 0);

  const auto beats = [&] {
    const auto all = server.requests();
    return std::count(all.begin(), all.end(), "/tick");
  };
  const auto first = beats();
  EXPECT_TRUE(waitFor([&] { return banner_->isHidden() || beats() >= first + 12; }, 60s));
  EXPECT_FALSE(banner_->isHidden()) << "the page was stopped";
  EXPECT_FALSE(renderers().empty());
}

INSTANTIATE_TEST_SUITE_P(Pages, BannerOrdinaryPageTest,
                         testing::Values(OrdinaryPage{"DemoTicker", demoBanner()},
                                         // 40 ms of script every 100 ms: more than half the
                                         // processor it gets, in tasks that end.
                                         OrdinaryPage{"BusyButAnswering", page("",
                                                                               "setInterval(function () {"
                                                                               "  var end = performance.now() + 40;"
                                                                               "  while (performance.now() < end) {}"
                                                                               "}, 100);")}),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts the paint events of one widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, e);
  }
};

// The demo's ticker keeps moving, but the view draws it at a banner's pace
// (15 frames a second) rather than the display's 60, and the web engine,
// which waits for each frame to be shown, draws no more than that.
TEST_F(BannerTest, TickerMovesAtABannersPace) {
  PageServer server({{"/ticker.html", demoBanner()}});
  ASSERT_NE(load(server.url("/ticker.html")), nullptr);
  QWidget* drawing = nullptr;
  ASSERT_TRUE(waitFor([&] {
    for (QWidget* w : banner_->findChildren<QWidget*>())
      if (w->inherits("QQuickWidget")) drawing = w;
    return drawing != nullptr && server.wasRequested("/ticker.html");
  }));
  PaintCounter counter;
  drawing->installEventFilter(&counter);
  ASSERT_TRUE(waitFor([&] { return counter.paints > 0; })) << "the page was never drawn";
  // From one paint to the thirtieth after it: a ticker that stands still gets
  // there never, one drawn at the display's rate in half a second.
  const QImage before = containerImage();
  const int first = counter.paints;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(waitFor([&] { return counter.paints >= first + 30; }, 60s)) << "the ticker stood still";
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  drawing->removeEventFilter(&counter);
  EXPECT_NE(containerImage(), before) << "the ticker stood still";
  EXPECT_LE((counter.paints - first) / seconds, 22.5) << "drawn at the display's rate";
}

TEST(BannerLoaderTest, MissingPartsGiveNoBannerAndNoCrash) {
  const QString module = QStringLiteral(TELVANE_BANNER_MODULE);
  const QString address = QStringLiteral("http://127.0.0.1/first.html");
  const struct {
    const char* name;
    QString library;
    QString url;
    const char* webEngineProcess;  // QTWEBENGINEPROCESS_PATH, or nullptr to leave it
  } cases[] = {
      {"no library", QStringLiteral("/nonexistent/libtelvane-banner.so"), address, nullptr},
      {"no entry point", QStringLiteral("libz.so.1"), address, nullptr},
      {"no address", module, QString(), nullptr},
      // QtWebEngine itself would abort the program here.
      {"no QtWebEngineProcess", module, address, "/nonexistent/QtWebEngineProcess"},
  };
  for (const auto& c : cases) {
    QWidget container;
    const QByteArray saved = qgetenv("QTWEBENGINEPROCESS_PATH");
    if (c.webEngineProcess) qputenv("QTWEBENGINEPROCESS_PATH", c.webEngineProcess);
    EXPECT_EQ(createBannerFrom(c.library, &container, c.url), nullptr) << c.name;
    EXPECT_TRUE(container.children().isEmpty()) << c.name;
    if (saved.isEmpty())
      qunsetenv("QTWEBENGINEPROCESS_PATH");
    else
      qputenv("QTWEBENGINEPROCESS_PATH", saved);
  }
  EXPECT_EQ(createBannerFrom(module, nullptr, address), nullptr) << "no container";
}

}  // namespace
}  // namespace tv::web::test

#include "banner_test.moc"
