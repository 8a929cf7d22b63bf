// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The Qt host with the real window model: what it draws, that the native
// widgets' input reaches the handlers exactly once, and what a screen reader sees.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/qt/accessible_skin.h"
#include "platform/qt/full_screen_window.h"
#include "platform/qt/host_window.h"
#include "platform/qt/native_widgets.h"
#include "platform/qt/player_view.h"
#include "platform/qt/qt_window_system.h"
#include "platform/qt/skin_painter.h"
#include "platform/qt/twips.h"
#include "skin/artwork/artwork.h"
#include "skin/skin_table.h"
#include "support/display_text/display_text.h"
#include "tests/support/fakes.h"
#include "tests/support/window_player.h"

namespace tv {
namespace {

struct Host : ::testing::Test {
  test::Services services;
  test::Log& log = services.log;
  App app{services.system, services.player, services.downloader, test::kHost};
  test::WindowPlayer player;  // idle: draws black
  HostWindow window{app.form(), app.router(), player};

  void SetUp() override {
    // Wired as the program wires them.
    app.onComponent = [this](Element& e, Event ev, const MouseArgs& a) { window.componentInput(e, ev, a); };
    app.load();
    window.show();
    app.resized();
    window.afterEvent();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  QAbstractItemView* list() { return window.findChild<tv::ChannelListView*>(); }
  QLineEdit* box() {
    for (QLineEdit* e : window.findChildren<QLineEdit*>())
      if (e->geometry().topLeft() == QPoint(64, 64)) return e;
    return nullptr;
  }
  int count(const std::string& prefix) {
    int n = 0;
    for (const std::string& c : log.calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
};

// A double-click as X delivers it: press, release, double-click, release.
void doubleClick(QWidget* w, QPoint at) {
  QTest::mousePress(w, Qt::LeftButton, {}, at);
  QTest::mouseRelease(w, Qt::LeftButton, {}, at);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
  QCoreApplication::sendEvent(w, &dbl);
  // Sent raw: QTest drops a release of a button it thinks is already up.
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, Qt::NoButton,
                 Qt::NoModifier);
  QCoreApplication::sendEvent(w, &up);
}

bool near(QRgb a, QRgb b, int tol) {
  return std::abs(qRed(a) - qRed(b)) <= tol && std::abs(qGreen(a) - qGreen(b)) <= tol &&
         std::abs(qBlue(a) - qBlue(b)) <= tol;
}

TEST_F(Host, DrawsTheSkinFromTheModel) {
  EXPECT_EQ(window.size(), QSize(651, 415));
  EXPECT_EQ(window.windowTitle(), "Telvane");
  const QImage shot = window.grab().toImage();
  EXPECT_TRUE(near(shot.pixel(548, 200), qRgb(0xA1, 0xB7, 0xDE), 12));  // background
  EXPECT_TRUE(near(shot.pixel(270, 200), qRgb(0, 0, 0), 8));            // idle player
  EXPECT_TRUE(near(shot.pixel(600, 200), qRgb(0, 0, 0), 8));            // channel panel
  EXPECT_TRUE(near(shot.pixel(19, 68), qRgb(0, 0, 0), 30));             // address toggle tile
  EXPECT_FALSE(near(shot.pixel(150, 8), qRgb(0xA1, 0xB7, 0xDE), 10));   // title strip
  // Hiding an element in the model uncovers what lies below it at the next paint.
  const QRgb exitNormal = shot.pixel(575, 37);
  app.form()["Image24"].Visible = false;
  window.afterEvent();
  EXPECT_NE(window.grab().toImage().pixel(575, 37), exitNormal);
}

// The stretched background is kept scaled per size: each size shows the
// skin's picture stretched to that size, on screens of either scale.
TEST_F(Host, TheStretchedBackgroundFollowsEachSize) {
  const Element& background = app.form()["Image1"];
  ASSERT_TRUE(background.Stretch);
  SkinPainter painter1(1.0), painter2(2.0);
  for (const qreal dpr : {1.0, 2.0}) {
    QRect last;
    SkinPainter& painter = dpr == 1.0 ? painter1 : painter2;
    for (int step = 0; step < 3; ++step) {
      if (step > 0) QTest::mouseClick(&window, Qt::LeftButton, {}, pixelRect(app.form()["Image5"]).center());
      const QRect r = pixelRect(background);
      ASSERT_NE(r, last) << "each step resizes the background";
      last = r;
      const QRect player = pixelRect(app.form()["WindowsMediaPlayer1"]);
      // Left of the player nothing lies over the background.
      const QRect beside = QRect(0, player.top(), player.left(), player.height()) & r;
      ASSERT_FALSE(beside.isEmpty());
      const auto blank = [&] {
        QImage image((QSizeF(window.size()) * dpr).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::white);
        return image;
      };
      QImage drawn = blank(), expected = blank();
      {
        QPainter p(&drawn);
        painter.paint(p, app.form(), QRect(QPoint(0, 0), window.size()),
                      [](QPainter&, const Element&, const QRect&) {});
        QPainter q(&expected);
        q.drawImage(QRectF(r), painter.picture(Picture::Background));
      }
      const QRect pixels(beside.topLeft() * dpr, beside.size() * dpr);
      EXPECT_EQ(drawn.copy(pixels), expected.copy(pixels)) << "scale " << dpr << ", step " << step;
    }
  }
}

TEST_F(Host, PanelInputReachesItsHandlersOnce) {
  app.form()["lstLines"].AddItem("One");
  app.form()["lstLines"].AddItem("Two");
  window.afterEvent();
  QAbstractItemView* view = list();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->model()->rowCount(), 2);
  const QPoint second = view->visualRect(view->model()->index(1, 0)).center();
  doubleClick(view->viewport(), second);
  EXPECT_EQ(count("clearClipboard"), 1);
  ASSERT_EQ(count("URL "), 1);
  EXPECT_NE(log.calls.back().find("Two.asx"), std::string::npos);
  EXPECT_EQ(app.form()["Label1"].Caption, "Two");
  // Below the entries: the same selection plays again. (Waits first, so that
  // its press is not taken as part of the last double-click.)
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  doubleClick(view->viewport(), QPoint(10, view->viewport()->height() - 5));
  EXPECT_EQ(count("URL "), 2);
  QTest::mouseMove(view->viewport(), QPoint(20, 5));
  EXPECT_EQ(app.form()["lstLines"].ToolTipText, "Two");
  // Enter on the panel plays nothing.
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(count("URL "), 2);
}

// A typed letter selects the next channel whose name starts with it, wrapping
// round to the top; what is selected is what a double-click plays.
TEST_F(Host, ALetterSelectsTheNextNameStartingWithIt) {
  for (const char* name : {"Alpha", "Beta", "bravo", "Cinema"}) app.form()["lstLines"].AddItem(name);
  window.afterEvent();
  QAbstractItemView* view = list();
  ASSERT_NE(view, nullptr);
  view->setFocus();
  const std::pair<const char*, int> typed[] = {{"b", 1}, {"b", 2}, {"b", 1}, {"a", 0}, {"x", 0}};
  for (const auto& [key, row] : typed) {
    QTest::keyClicks(view, key);
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    EXPECT_EQ(app.form()["lstLines"].ListIndex, row) << "after " << key;
  }
  EXPECT_EQ(count("URL "), 0);
}

// Faces of the glyphs that draw `text` in `font`, fallbacks included.
QStringList facesOf(const QString& text, const QFont& font, qreal* lineHeight = nullptr) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  if (lineHeight) *lineHeight = line.height();
  QStringList faces;
  for (const QGlyphRun& run : layout.glyphRuns()) faces << run.rawFont().familyName();
  return faces;
}

// Thai in the panel and on the plate is drawn with a face made for small
// screen text, in panel rows tall enough for the marks Thai stacks above and
// below the line.
TEST_F(Host, ThaiUsesTheScreenFaceInRowsThatHoldItsMarks) {
  const QString name = QString::fromUtf8("ผู้ใหญ่ ที่นี่");
  // A Latin name first: the rows are not sized by a line of Thai alone.
  app.form()["lstLines"].AddItem("Night Movies");
  app.form()["lstLines"].AddItem(name.toStdString());
  window.afterEvent();
  QAbstractItemView* view = list();
  ASSERT_NE(view, nullptr);
  qreal lineHeight = 0;
  const QStringList faces = facesOf(name, view->font(), &lineHeight);
  EXPECT_TRUE(faces.contains("Loma")) << faces.join(", ").toStdString();
  EXPECT_GE(view->visualRect(view->model()->index(1, 0)).height(), std::ceil(lineHeight));
  const Font plate = skinRow("Label1").font;
  const QStringList plateFaces = facesOf(name, skinFont(plate.family, plate.points, plate.bold));
  EXPECT_TRUE(plateFaces.contains("Loma")) << plateFaces.join(", ").toStdString();
}

// Rows of `text` drawn at the top of a box, each row holding any ink; the box
// cuts off what falls below it.
int inkRows(const QString& text, const QFont& font, QSize box, qreal dpr, qreal lift) {
  QImage image((QSizeF(box) * dpr).toSize(), QImage::Format_Alpha8);
  image.setDevicePixelRatio(dpr);
  image.fill(0);
  QPainter p(&image);
  p.setFont(font);
  p.drawText(QRectF(QPointF(0, -lift), QSizeF(box)),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
  p.end();
  int rows = 0;
  for (int y = 0; y < image.height(); ++y) {
    const uchar* row = image.constScanLine(y);
    rows += std::any_of(row, row + image.width(), [](uchar a) { return a != 0; }) ? 1 : 0;
  }
  return rows;
}

// The name plate's text is lifted just enough that Thai marks below the line
// are not cut off by the plate's edge; Latin names stay where they were.
TEST(NamePlate, TextIsLiftedOnlyAsFarAsItsLowestMarksNeed) {
  const Font font = skinRow("Label1").font;
  const QFont plate = skinFont(font.family, font.points, font.bold);
  const QSize box(137, 15);  // the plate's text box at 1x
  const struct {
    const char* text;
    bool lifted;
  } rows[] = {{"ผู้ใหญ่ ฎีกา ปู่", true}, {"ช่องหนึ่ง", false}, {"Telvane", false}, {"Night Movies", false}};
  for (const qreal dpr : {1.0, 2.0}) {
    for (const auto& r : rows) {
      SCOPED_TRACE(std::string(r.text) + " at " + std::to_string(dpr));
      const QString text = QString::fromUtf8(r.text);
      const qreal lift = liftToFit(text, plate, box, dpr);
      EXPECT_EQ(lift > 0, r.lifted) << lift;
      const QSize tall(box.width(), box.height() * 2);
      EXPECT_EQ(inkRows(text, plate, box, dpr, lift), inkRows(text, plate, tall, dpr, 0)) << "cut off";
    }
  }
}

TEST_F(Host, TheAddressBoxTakesTypingAndItsDoubleClickEmptiesIt) {
  app.form()["Texturl"].Visible = true;
  window.afterEvent();
  QLineEdit* edit = box();
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(edit->isVisible());
  QTest::keyClicks(edit, "http://x/a b");
  EXPECT_EQ(app.form()["Texturl"].Text, "http://x/a b");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(count("URL "), 0);
  doubleClick(edit, QPoint(10, 5));
  EXPECT_EQ(app.form()["Texturl"].Text, "");
  EXPECT_EQ(edit->text(), "");
  // It has no face of its own in the skin: it types in the desktop's own
  // (a nameless family would match whatever fontconfig sorts first, a serif).
  EXPECT_EQ(facesOf("http://x/a b", edit->font()).join(", ").toStdString(),
            QFontInfo(QApplication::font()).family().toStdString());
}

// Each control once, whichever of its pictures is showing; pictures that only
// decorate are not there.
TEST_F(Host, ScreenReadersFindEachControlUnderThePointer) {
  QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window);
  ASSERT_NE(root, nullptr);
  const struct {
    QPoint at;
    const char* name;
    QAccessible::Role role;
  } rows[] = {{{575, 37}, "exit", QAccessible::Button},
              {{370, 18}, "update channel", QAccessible::Button},
              {{286, 19}, "window wider and taller", QAccessible::Button},
              {{235, 12}, "always on top", QAccessible::CheckBox},
              {{25, 72}, "open the address box", QAccessible::Button},
              {{270, 200}, "player", QAccessible::Grouping}};
  for (const auto& r : rows) {
    QAccessibleInterface* child = root->childAt(window.mapToGlobal(r.at).x(), window.mapToGlobal(r.at).y());
    ASSERT_NE(child, nullptr) << r.name;
    EXPECT_EQ(child->text(QAccessible::Name).toStdString(), r.name);
    EXPECT_EQ(child->role(), r.role) << r.name;
  }
  // The exit button's highlighted look is the same object; the title strip and the logo are nobody.
  const auto at = [&](QPoint p) { return root->childAt(window.mapToGlobal(p).x(), window.mapToGlobal(p).y()); };
  QAccessibleInterface* exit = at({575, 37});
  app.form()["Image24"].Visible = false;
  window.afterEvent();
  EXPECT_EQ(at({575, 37}), exit);
  EXPECT_EQ(at({150, 8}), nullptr);
  EXPECT_EQ(at({24, 16}), nullptr);
}

// Tab and Shift+Tab walk the skin's focus order, every picture control
// included, passing over what is hidden or covered; Space and Enter press the
// painted element with the focus, which stays there in the control's other
// look. The ring shows only after the keyboard was used.
TEST_F(Host, TabWalksTheFocusOrder) {
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const auto focused = [this]() -> std::string {
    if (const Element* e = window.focusedPainted()) return std::string(e->Name);
    QWidget* w = QApplication::focusWidget();
    if (w && w == list()) return "lstLines";
    if (w && w == box()) return "Texturl";
    return w ? "another widget" : "nothing";
  };
  ASSERT_EQ(focused(), "WindowsMediaPlayer1");
  const QRect player = pixelRect(app.form()["WindowsMediaPlayer1"]);
  const auto ringAt = [this](QPoint p) { return near(window.grab().toImage().pixel(p), qRgb(0xFF, 0xD2, 0x4A), 30); };
  EXPECT_FALSE(ringAt(QPoint(player.left() - 1, 200))) << "no ring before a key is pressed";
  const float widthBefore = app.form().Width();
  const struct {
    Qt::Key key;
    const char* then;
  } steps[] = {
      {Qt::Key_Tab, "lstLines"},  // no banner view yet; the play tile lies under the address toggle
      {Qt::Key_Tab, "Picture1"},
      {Qt::Key_Tab, "Image15"},    // update
      {Qt::Key_Tab, "Image23"},    // on top
      {Qt::Key_Space, "Image23"},  // checked: its other look stands in its place and keeps the focus
      {Qt::Key_Tab, "Image13"},    // the sizing pad: narrower, shorter, wider, taller, wider and taller
      {Qt::Key_Tab, "Image11"},
      {Qt::Key_Tab, "Image9"},
      {Qt::Key_Return, "Image9"},  // wider
      {Qt::Key_Tab, "Image7"},
      {Qt::Key_Tab, "Image5"},
      {Qt::Key_Tab, "Image19"},  // the panel toggle
      {Qt::Key_Tab, "Image25"},  // minimise
      {Qt::Key_Tab, "Image24"},  // exit
      {Qt::Key_Tab, "WindowsMediaPlayer1"},
      {Qt::Key_Backtab, "Image24"},
      {Qt::Key_Tab, "WindowsMediaPlayer1"},
      {Qt::Key_Tab, "lstLines"},
      {Qt::Key_Tab, "Picture1"},
      {Qt::Key_Space, "Picture2"},  // the address box opens; the play tile takes the toggle's place
      {Qt::Key_Tab, "Texturl"},
      {Qt::Key_Tab, "Image15"},
      {Qt::Key_Backtab, "Texturl"},
      {Qt::Key_Backtab, "Picture2"},
  };
  for (const auto& step : steps) {
    QTest::keyClick(QApplication::focusWidget(), step.key);
    EXPECT_EQ(focused(), step.then) << "after key " << step.key;
  }
  EXPECT_EQ(count("SetWindowPos"), 1);
  EXPECT_FALSE(app.form()["Image23"].Visible);
  EXPECT_EQ(app.form().Width(), widthBefore + 2 * 10 * kTwipsPerPixel) << "a press and a release, 10 pixels each";
  EXPECT_TRUE(app.form()["Texturl"].Visible);
  const QRect tile = pixelRect(app.form()["Picture2"]);
  EXPECT_TRUE(ringAt(QPoint(tile.left() - 1, tile.center().y())));
  // A pointer press takes the ring away, and the next key brings it back.
  QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(150, 8));  // the title strip
  EXPECT_EQ(focused(), "Picture2");
  EXPECT_FALSE(ringAt(QPoint(tile.left() - 1, tile.center().y())));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(focused(), "Texturl");
  EXPECT_TRUE(ringAt(QPoint(pixelRect(app.form()["Texturl"]).left() - 1, tile.center().y())));
}

// Page Up and Down (and Control with the arrows) on the player play the
// panel's previous and next channel, and the panel's selection follows; Enter
// on the panel plays its selected row; in full screen the keys work the same
// and the new channel's name shows over the picture.
TEST_F(Host, ChannelKeysOnThePlayerThePanelAndInFullScreen) {
  for (const char* name : {"Alpha", "Beta", "Gamma"}) app.form()["lstLines"].AddItem(name);
  window.onKey = [this](std::string_view element, Key key) { return app.key(element, key); };
  window.afterEvent();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ASSERT_EQ(window.focusedPainted(), &app.form()["WindowsMediaPlayer1"]);
  const auto last = [this] { return log.calls.empty() ? std::string() : log.calls.back(); };
  QTest::keyClick(&window, Qt::Key_PageDown);
  EXPECT_NE(last().find("/Alpha.asx"), std::string::npos) << last();
  QTest::keyClick(&window, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_NE(last().find("/Beta.asx"), std::string::npos) << last();
  EXPECT_EQ(list()->currentIndex().row(), 1);
  EXPECT_EQ(player.volume(), 50) << "Control+Down is no volume key";
  QTest::keyClick(&window, Qt::Key_PageUp);
  EXPECT_NE(last().find("/Alpha.asx"), std::string::npos) << last();
  // On the panel: the arrows select, Enter plays.
  list()->setFocus();
  QTest::keyClick(list(), Qt::Key_Down);
  QTest::keyClick(list(), Qt::Key_Down);
  EXPECT_EQ(count("URL "), 3);
  QTest::keyClick(list(), Qt::Key_Return);
  EXPECT_NE(last().find("/Gamma.asx"), std::string::npos) << last();
  EXPECT_EQ(app.form()["Label1"].Caption, "Gamma");
  // Full screen.
  window.setFullScreen(true);
  FullScreenWindow* full = window.fullScreenWindow();
  ASSERT_NE(full, nullptr);
  QTest::keyClick(full, Qt::Key_PageDown);  // past the end: nothing
  EXPECT_EQ(count("URL "), 4);
  EXPECT_TRUE(full->shownName().isEmpty());
  QTest::keyClick(full, Qt::Key_PageUp);
  EXPECT_NE(last().find("/Beta.asx"), std::string::npos) << last();
  EXPECT_EQ(full->shownName(), "Beta");
  EXPECT_TRUE(QTest::qWaitFor([full] { return full->shownName().isEmpty(); }, 10000)) << "the name goes after a while";
  window.setFullScreen(false);
}

// After its window is gone no accessible object of it answers, and nothing
// it left behind reads freed memory (the sanitizer run checks that).
TEST(HostLifetime, AccessibleObjectsDieWithTheirWindow) {
  test::Services services;
  App app{services.system, services.player, services.downloader, test::kHost};
  test::WindowPlayer player;
  std::vector<QAccessible::Id> ids;
  {
    HostWindow window{app.form(), app.router(), player};
    app.load();
    app.form()["lstLines"].AddItem("One");
    window.show();
    window.afterEvent();
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(root, nullptr);
    std::function<void(QAccessibleInterface*)> collect = [&](QAccessibleInterface* i) {
      for (int n = 0; n < i->childCount(); ++n) {
        QAccessibleInterface* c = i->child(n);
        ASSERT_NE(c, nullptr);
        ids.push_back(QAccessible::uniqueId(c));
        if (c->role() != QAccessible::WebDocument) collect(c);
      }
    };
    collect(root);
    ASSERT_GT(ids.size(), 20u);
  }
  for (QAccessible::Id id : ids) {
    QAccessibleInterface* left = QAccessible::accessibleInterface(id);
    if (!left) continue;
    EXPECT_FALSE(left->isValid()) << left->text(QAccessible::Name).toStdString();
    (void)left->rect();
    (void)left->window();
  }
  QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
  for (int n = 0; n < application->childCount(); ++n)
    EXPECT_NE(application->child(n)->text(QAccessible::Name), "Telvane");
  // A second window is read from its own model.
  HostWindow again{app.form(), app.router(), player};
  QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&again);
  bool found = false;
  for (int n = 0; n < root->childCount(); ++n) found = found || root->child(n)->text(QAccessible::Name) == "exit";
  EXPECT_TRUE(found);
}

// The status of the player's strip ends before whatever lies over the strip.
TEST_F(Host, PlayerStatusEndsBeforeTheNamePlate) {
  const auto statusEnd = [&] {
    const QRect player = pixelRect(app.form()["WindowsMediaPlayer1"]);
    const QRect status = window.playerView().layout(player.size()).status;
    return player.left() + status.left() + status.width();
  };
  const auto plateLeft = [&] { return pixelRect(app.form()["Image16"]).left(); };
  EXPECT_LE(statusEnd(), plateLeft());
  // Wider (the sizing pad's right arrow, pressed and released): the plate
  // follows the player's width, and the status follows the plate.
  for (int i = 0; i < 10; ++i) QTest::mouseClick(&window, Qt::LeftButton, {}, pixelRect(app.form()["Image9"]).center());
  ASSERT_GT(window.width(), 651 + 150);
  EXPECT_LE(statusEnd(), plateLeft());
  EXPECT_GT(statusEnd(), plateLeft() - 100);
  // The plate moved into the title strip: only the panel toggle, left where it was, covers the strip.
  doubleClick(&window, pixelRect(app.form()["Label1"]).center());
  ASSERT_LT(pixelRect(app.form()["Image16"]).bottom(), 100);
  ASSERT_TRUE(app.form()["Image18"].Visible);
  EXPECT_EQ(statusEnd(), pixelRect(app.form()["Image18"]).left() - 4);
}

// The strip is kept drawn for the sizes a sizing step comes back to: back
// at a size, it shows what changed meanwhile, as a view drawing it afresh does.
TEST(PlayerStrip, BackAtASizeItShowsWhatChangedMeanwhile) {
  test::WindowPlayer player;
  PlayerView view(player, StripPlacement::Below);
  const auto draw = [&](PlayerView& v, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    v.paint(p, QRect(QPoint(0, 0), size));
    return image;
  };
  const QSize small(539, 361), large(569, 381);
  const QImage before = draw(view, small);
  (void)draw(view, large);
  player.setMuted(true);
  player.setVolume(80);
  const QImage after = draw(view, small);
  EXPECT_NE(after, before);
  PlayerView fresh(player, StripPlacement::Below);
  EXPECT_EQ(after, draw(fresh, small));
  EXPECT_EQ(draw(view, large), draw(fresh, large));
}

TEST_F(Host, PlayerKeysWhileItHasTheFocusMediaKeysWhileTheWindowIsActive) {
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ASSERT_TRUE(window.focusWidget() == nullptr || window.focusWidget() == &window);
  QTest::keyClick(&window, Qt::Key_Up);
  EXPECT_EQ(player.volume(), 55);
  QTest::keyClick(&window, Qt::Key_M);
  EXPECT_TRUE(player.muted());
  // On the channel panel the arrows are the panel's; the media keys still work the player.
  list()->setFocus();
  QTest::keyClick(list(), Qt::Key_Down);
  EXPECT_EQ(player.volume(), 55);
  QTest::keyClick(list(), Qt::Key_VolumeDown);
  QTest::keyClick(list(), Qt::Key_VolumeMute);
  EXPECT_EQ(player.volume(), 50);
  EXPECT_FALSE(player.muted());
  EXPECT_EQ(count("URL "), 0);
}

// Typing a name finds its row, spaces and all, and plays nothing; a Space
// once the typing has stopped plays the row.
TEST_F(Host, ASpaceInATypedNameFindsTheRowAndPlaysNothing) {
  for (const char* name : {"Night News", "Night Movies"}) app.form()["lstLines"].AddItem(name);
  window.onKey = [this](std::string_view element, Key key) { return app.key(element, key); };
  window.afterEvent();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  list()->setFocus();
  QTest::keyClicks(list(), "night m");
  EXPECT_EQ(list()->currentIndex().row(), 1);
  EXPECT_EQ(count("URL "), 0);
  QTest::qWait(QApplication::keyboardInputInterval() + 100);
  QTest::keyClick(list(), Qt::Key_Space);
  ASSERT_EQ(count("URL "), 1);
  EXPECT_NE(log.calls.back().find("/Night Movies.asx"), std::string::npos) << log.calls.back();
}

// In full screen the strip hides with a still pointer, but not while the
// pointer rests on it; a volume or mute key shows it again.
TEST_F(Host, FullScreenStripStaysUnderThePointerAndShowsForVolumeKeys) {
  QCursor::setPos(5, 5);
  window.setFullScreen(true);
  FullScreenWindow* full = window.fullScreenWindow();
  ASSERT_NE(full, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(full));
  const auto placement = [full] { return full->view().placement(); };
  EXPECT_EQ(placement(), StripPlacement::Over);
  ASSERT_TRUE(QTest::qWaitFor([&] { return placement() == StripPlacement::Hidden; }, 20000));
  for (const Qt::Key key : {Qt::Key_Up, Qt::Key_M}) {
    QTest::keyClick(full, key);
    EXPECT_EQ(placement(), StripPlacement::Over) << key;
    EXPECT_TRUE(QTest::qWaitFor([&] { return placement() == StripPlacement::Hidden; }, 20000)) << key;
  }
  EXPECT_EQ(player.volume(), 55);
  EXPECT_TRUE(player.muted());
  // The pointer on the strip: it stays well past the idle time.
  QTest::keyClick(full, Qt::Key_Down);
  const QRect strip = full->view().layout(full->size()).strip;
  ASSERT_FALSE(strip.isEmpty());
  QCursor::setPos(full->mapToGlobal(strip.center()));
  QTest::qWait(FullScreenWindow::kIdleMs * 2);
  EXPECT_EQ(placement(), StripPlacement::Over);
  window.setFullScreen(false);
}

// A solid picture as the decoder hands it over: 4:2:0, limited range; a new serial each.
std::uint64_t serial = 0;
PlayerFrame solidFrame(int width, int height, std::uint8_t y, std::uint8_t u, std::uint8_t v) {
  auto picture = std::make_shared<DecodedPicture>();
  const int cw = (width + 1) / 2, ch = (height + 1) / 2;
  const std::size_t luma = std::size_t(width) * height, chroma = std::size_t(cw) * ch;
  picture->bytes.assign(luma, y);
  picture->bytes.resize(luma + chroma, u);
  picture->bytes.resize(luma + 2 * chroma, v);
  const std::uint8_t* at = picture->bytes.data();
  picture->planes = {at, at + luma, at + luma + chroma, width, cw, cw, width, height};
  picture->serial = ++serial;
  return {picture, width, height, {}};
}

// What a widget was asked to paint since the last clear().
struct PaintWatch : QObject {
  QRegion painted;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
    return false;
  }
};

// The player's picture is drawn fitted into its place with black beside it;
// a new frame repaints the picture alone, and while the player fills the
// screen only its own window.
TEST_F(Host, TheFrameIsDrawnFittedAndRepaintsThePictureAlone) {
  // libyuv's colours, and no OpenGL context (Mesa keeps memory the sanitizer run would report).
  qputenv("TELVANE_PICTURE_PATH", "cpu");
  const QRect area = pixelRect(app.form()["WindowsMediaPlayer1"]);
  const QRect video = window.playerView().videoArea(area.size()).translated(area.topLeft());
  PaintWatch watch;
  window.installEventFilter(&watch);
  QCoreApplication::processEvents();
  watch.painted = {};
  player.show(solidFrame(64, 16, 81, 90, 240));  // red, far wider than the area
  ASSERT_TRUE(QTest::qWaitFor([&] { return !watch.painted.isEmpty(); }, 10000));
  const QRect picture = window.playerView().pictureArea(area.size()).translated(area.topLeft());
  ASSERT_FALSE(picture.isEmpty());
  EXPECT_EQ(picture.width(), video.width());
  EXPECT_LT(picture.height(), video.height() / 2);
  EXPECT_TRUE((watch.painted - QRegion(picture)).isEmpty()) << "only the picture is repainted";
  const QImage shot = window.grab().toImage();
  EXPECT_TRUE(near(shot.pixel(picture.center()), qRgb(255, 0, 0), 24));
  EXPECT_TRUE(near(shot.pixel(video.center().x(), video.top() + 2), qRgb(0, 0, 0), 8)) << "the bar above";

  window.setFullScreen(true);
  FullScreenWindow* full = window.fullScreenWindow();
  ASSERT_NE(full, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(full));
  PaintWatch fullWatch;
  full->installEventFilter(&fullWatch);
  QCoreApplication::processEvents();
  watch.painted = {};
  player.show(solidFrame(64, 48, 145, 54, 34));  // green, 4:3
  ASSERT_TRUE(QTest::qWaitFor([&] { return !fullWatch.painted.isEmpty(); }, 10000));
  EXPECT_TRUE(watch.painted.isEmpty()) << "the skin window is not repainted for a frame it does not show";
  EXPECT_TRUE(near(full->grab().toImage().pixel(full->rect().center()), qRgb(0, 255, 0), 24));
  window.setFullScreen(false);
  qunsetenv("TELVANE_PICTURE_PATH");
}

// Full screen is a window of its own over the screen; the skin window stays as it was.
TEST_F(Host, FullScreenCoversTheScreenAndLeavingRestoresTheWindow) {
  window.move(40, 30);
  const QRect before = window.geometry();
  const QRect player = pixelRect(app.form()["WindowsMediaPlayer1"]);
  doubleClick(&window, player.center());
  ASSERT_TRUE(window.fullScreen());
  FullScreenWindow* full = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<FullScreenWindow*>(w)) full = f;
  ASSERT_NE(full, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(full));
  EXPECT_EQ(full->geometry(), window.screen()->geometry());
  EXPECT_TRUE(near(full->grab().toImage().pixel(full->width() / 2, full->height() / 2), qRgb(0, 0, 0), 8));
  EXPECT_EQ(window.geometry(), before);
  // Each way out: Esc, F11, F, a double-click on the picture.
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_F11, Qt::Key_F}) {
    QTest::keyClick(full, key);
    EXPECT_FALSE(window.fullScreen()) << key;
    EXPECT_FALSE(full->isVisible()) << key;
    EXPECT_EQ(window.geometry(), before);
    window.setFullScreen(true);
    ASSERT_TRUE(full->isVisible());
  }
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  doubleClick(full, full->rect().center());
  EXPECT_FALSE(window.fullScreen());
  EXPECT_EQ(window.geometry(), before);
  EXPECT_EQ(count("URL "), 0);
}

// A name of 50 MB reaches the panel's rows, its tooltip and the name plate as
// a bounded prefix, and the tooltip is the literal text, not markup.
TEST_F(Host, AHugeNameIsShownAsABoundedPrefix) {
  std::string huge = "<b>big</b> ";
  huge.resize(50u << 20, 'x');
  Element& panel = app.form()["lstLines"];
  panel.AddItem(huge);
  panel.ListIndex = 0;
  panel.ToolTipText = huge;
  app.form()["Label1"].Caption = huge;
  window.afterEvent();
  const QString row = list()->model()->index(0, 0).data().toString();
  EXPECT_LE(row.size(), kShownChars + 1);
  EXPECT_TRUE(row.startsWith("<b>big</b> xxx"));
  EXPECT_TRUE(row.endsWith(QChar(0x2026)));
  const QString tip = list()->viewport()->toolTip();
  EXPECT_LT(tip.size(), 4 * kShownChars);
  EXPECT_TRUE(tip.contains("&lt;b&gt;big&lt;/b&gt;")) << tip.left(80).toStdString();
  EXPECT_FALSE(tip.contains("<b>"));
  // The name plate is drawn (this would take many seconds with the whole name).
  EXPECT_FALSE(window.grab().isNull());
  // A screen reader is told the same prefix.
  QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window);
  int labels = 0;
  for (int n = 0; n < root->childCount(); ++n) {
    if (root->child(n)->role() != QAccessible::StaticText) continue;
    ++labels;
    EXPECT_LE(root->child(n)->text(QAccessible::Name).size(), kShownChars + 1);
  }
  EXPECT_EQ(labels, 1);
}

// A message quoting a server is shown as the text it is: a reason phrase with
// markup neither grows the box nor loads an image.
TEST_F(Host, MessagesArePlainText) {
  QtWindowSystem windows;
  windows.attach(&window);
  const std::string reason = "<b><font size=7 color=red>BIG</font></b><img src=\"/x.png\" width=40000 height=40000>";
  QString shownText;
  Qt::TextFormat shownFormat = Qt::AutoText;
  QSize shownSize;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shownText = box->text();
    shownFormat = box->textFormat();
    shownSize = box->sizeHint();
    box->accept();
  });
  windows.showError("Channel list update", "The server answered 404 " + reason + ".");
  EXPECT_EQ(shownFormat, Qt::PlainText);
  EXPECT_EQ(shownText.toStdString(), "The server answered 404 " + reason + ".");
  EXPECT_LT(shownSize.width(), 1200);
  EXPECT_LT(shownSize.height(), 400);
}

}  // namespace
}  // namespace tv

int main(int argc, char** argv) {
  // Also when CTest lists the tests at build time, before any display exists.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
