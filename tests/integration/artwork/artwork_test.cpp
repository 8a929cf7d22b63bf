// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The drawn artwork against the picture table: exact sizes at the ratios that
// screens have, one transparent colour or none, the background's bevel, the
// play tiles' triangles inside the part their boxes show, and the icon sizes.
#include "skin/artwork/artwork.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "skin/artwork/drawn_pictures.h"

namespace tv {
// Failures name the picture by its file.
void PrintTo(Picture id, std::ostream* os) { *os << pictureInfo(id).file; }
}  // namespace tv

namespace {

// Words on the pictures need fonts, and fonts need the application object.
class QtApplication : public testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "telvane_artwork_tests";
    static char* argv[] = {name, nullptr};
    app_ = new QGuiApplication(argc, argv);
  }
  void TearDown() override { delete app_; }

 private:
  QGuiApplication* app_ = nullptr;
};
[[maybe_unused]] testing::Environment* const kQtApplication = testing::AddGlobalTestEnvironment(new QtApplication);

constexpr QRgb kField = 0xFFA1B7DE;

std::set<int> alphas(const QImage& image) {
  std::set<int> seen;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) seen.insert(qAlpha(image.pixel(x, y)));
  return seen;
}

using Case = std::tuple<tv::Picture, double>;

class EveryPicture : public testing::TestWithParam<Case> {};

TEST_P(EveryPicture, HasItsSizeAndOneTransparentColourOrNone) {
  const auto [id, dpr] = GetParam();
  const tv::PictureInfo& info = tv::pictureInfo(id);
  const QImage image = tv::drawPicture(id, dpr);

  ASSERT_EQ(image.width(), std::lround(info.width * dpr));
  ASSERT_EQ(image.height(), std::lround(info.height * dpr));
  EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_DOUBLE_EQ(image.devicePixelRatio(), dpr);
  if (info.transparent)
    EXPECT_EQ(alphas(image), (std::set<int>{0, 255}));
  else
    EXPECT_EQ(alphas(image), (std::set<int>{255}));
}

std::vector<tv::Picture> allPictures() {
  std::vector<tv::Picture> ids;
  for (const auto& info : tv::kPictures)
    if (info.id != tv::Picture::None) ids.push_back(info.id);
  return ids;
}

INSTANTIATE_TEST_SUITE_P(Artwork, EveryPicture,
                         testing::Combine(testing::ValuesIn(allPictures()), testing::Values(1.0, 1.5, 2.0)),
                         [](const testing::TestParamInfo<Case>& p) {
                           std::string name(tv::pictureInfo(std::get<0>(p.param)).file);
                           name = name.substr(0, name.find('.')) + "_dpr" +
                                  std::to_string(std::lround(std::get<1>(p.param) * 100));
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// The pixels the build made stand in for drawing at start on a 1x screen:
// a stale, truncated or misordered table would show another look.
TEST(Artwork, PicturesDrawnAtBuildTimeAreTheOnesDrawnNow) {
  EXPECT_TRUE(tv::drawnPicture(tv::Picture::None).isNull());
  for (const tv::Picture id : allPictures()) {
    const QImage built = tv::drawnPicture(id);
    EXPECT_EQ(built.format(), QImage::Format_ARGB32_Premultiplied) << tv::pictureInfo(id).file;
    EXPECT_EQ(built, tv::drawPicture(id, 1.0)) << tv::pictureInfo(id).file;
  }
}

TEST(Artwork, EveryPictureLooksDifferent) {
  // Catches a look that falls through to its neighbour's (a hot look drawn
  // like the normal one, two arrows pointing the same way).
  const auto ids = allPictures();
  for (std::size_t i = 0; i < ids.size(); ++i)
    for (std::size_t j = i + 1; j < ids.size(); ++j)
      EXPECT_NE(tv::drawPicture(ids[i], 1), tv::drawPicture(ids[j], 1))
          << tv::pictureInfo(ids[i]).file << " and " << tv::pictureInfo(ids[j]).file;
}

TEST(Artwork, BackgroundHasItsBevelAndField) {
  for (const double dpr : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(dpr);
    const QImage bg = tv::drawPicture(tv::Picture::Background, dpr);
    const int line = std::max(1L, std::lround(dpr));  // the bevel keeps whole device pixels
    const int w = bg.width(), h = bg.height(), midY = h / 2, midX = w / 2;

    for (const QPoint outer : {QPoint(0, midY), QPoint(w - 1, midY), QPoint(midX, 0), QPoint(midX, h - 1)})
      EXPECT_EQ(bg.pixel(outer), 0xFF979796u) << outer.x() << "," << outer.y();
    const QColor middle = bg.pixelColor(line, midY), inner = bg.pixelColor(2 * line, midY);
    EXPECT_GE(std::min({middle.red(), middle.green(), middle.blue()}), 0xF0);
    EXPECT_GT(inner.blue(), inner.red());
    EXPECT_GT(inner.lightness(), QColor(kField).lightness());
    EXPECT_EQ(bg.pixel(3 * line, midY), kField);
    EXPECT_EQ(bg.pixel(midX, midY), kField);
    for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
      EXPECT_EQ(bg.pixel(corner), 0xFFFFFFFFu);
  }
}

TEST(Artwork, TitleStripMeetsTheBackgroundBelowItsPlainBar) {
  // Where the bar is plain, the strip's last rows are the background's field,
  // so that the strip shows no seam over the background.
  const QImage strip = tv::drawPicture(tv::Picture::TitleStrip, 1);
  for (const int x : {120, 600, 1500}) {
    EXPECT_EQ(strip.pixel(x, 44), kField) << x;
    EXPECT_GT(strip.pixelColor(x, 12).lightness(), QColor(kField).lightness()) << x;
  }
}

TEST(Artwork, PlayTrianglesStayInsideThePartTheBoxShows) {
  struct Row {
    tv::Picture id;
    QRect shown;
  };
  for (const Row& row :
       {Row{tv::Picture::AddressToggle, QRect(0, 0, 25, 17)}, Row{tv::Picture::PlayButton, QRect(0, 0, 23, 15)}}) {
    for (const double dpr : {1.0, 2.0}) {
      const QImage tile = tv::drawPicture(row.id, dpr);
      const QRectF shown(row.shown.topLeft() * dpr, row.shown.size() * dpr);
      int lit = 0;
      for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x) {
          if (tile.pixel(x, y) == 0xFF000000u) continue;
          EXPECT_TRUE(shown.contains(x + 0.5, y + 0.5)) << tv::pictureInfo(row.id).file << " " << x << "," << y;
          const QColor c = tile.pixelColor(x, y);
          if (c.green() > 128 && c.green() > c.blue() + 64) ++lit;
        }
      EXPECT_GT(lit, 20 * dpr * dpr) << tv::pictureInfo(row.id).file;
    }
  }
}

TEST(Artwork, IconComesInEveryHicolorSize) {
  const std::vector<QImage> images = tv::iconImages();
  ASSERT_EQ(images.size(), tv::kIconSizes.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int n = tv::kIconSizes[i];
    SCOPED_TRACE(n);
    const QImage& image = images[i];
    ASSERT_EQ(image.size(), QSize(n, n));
    EXPECT_EQ(image, tv::drawIcon(n));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(n / 2, n / 2)), 255);
  }
}

TEST(Artwork, BadArgumentsGiveNullOrOneTimesPictures) {
  EXPECT_TRUE(tv::drawPicture(tv::Picture::None, 1).isNull());
  EXPECT_TRUE(tv::drawPicture(static_cast<tv::Picture>(200), 1).isNull());
  EXPECT_TRUE(tv::drawIcon(0).isNull());
  for (const double dpr :
       {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    const QImage image = tv::drawPicture(tv::Picture::LogoNormal, dpr);
    EXPECT_EQ(image.size(), QSize(16, 16)) << dpr;
    EXPECT_DOUBLE_EQ(image.devicePixelRatio(), 1.0);
  }
  EXPECT_EQ(tv::drawPicture(tv::Picture::Knob, 100).size(), QSize(104, 104));
}

}  // namespace
