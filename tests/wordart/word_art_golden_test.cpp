// Golden renders of the eight word-art styles with the sample text
// "vantorel" in Liberation Serif (installed with the Liberation fonts, so
// renders are stable), size 24, line spacing 12, character spacing 1, the
// default alignment (fit), a solid black "Fill" layer; the guides are drawn
// under the text in light blue so that a look shows how the text follows
// them.
//
// Golden pictures: tests/wordart/golden/style_<n>.png. A render matches when
// it has the golden's size, the mean channel difference is at most
// kGoldenMeanDifference and at most kGoldenFarPixelShare of the pixels
// differ by more than kGoldenFarChannelDifference in a channel (room for
// another FreeType or Qt to round glyph edges differently; a real change of
// the layout moves whole letters). After an intended change, regenerate and
// look at them before committing:
//
//   VTL_UPDATE_GOLDEN=1 build/tests/test_wordart --gtest_filter='WordArtGolden.*'
#include "wordart/gdi_brush.h"
#include "wordart/word_art.h"
#include "wordart/word_art_sample.h"

#include "support/golden_picture.h"
#include "word_art_test_support.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace vtl::wordart;

namespace {

constexpr double kGoldenMeanDifference = 0.5;
constexpr int kGoldenFarChannelDifference = 16;
constexpr double kGoldenFarPixelShare = 0.01;

void setUpSample(cWordArt& art) {
  art.SetFont(WAFont{QStringLiteral("Liberation Serif"), 24, false, false});
  art.SetCaption(QStringLiteral("vantorel"));
  art.SetLineSpacing(12);
  art.SetCharacterSpacing(1);
  art.Brush(QStringLiteral("Fill"))->SetSolidFillAttributes(0x000000, 100);
}

QImage renderStyle(int style, int* status = nullptr) {
  vtl::test::EnsureGuiApplication();
  cWordArt art;
  setUpSample(art);
  const auto box = BuildStyleBox(art, style);
  if (!box) return {};
  QImage image(*box, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  art.RenderGuides(&painter, 0, 0, qRgb(150, 190, 240), false);
  const int code = art.Render(&painter, 0, 0);
  if (status) *status = code;
  return image;
}

class WordArtGolden : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(WordArtGolden, MatchesTheGoldenPicture) {
  const int style = GetParam();
  int status = -1;
  const QImage rendered = renderStyle(style, &status);
  ASSERT_FALSE(rendered.isNull()) << "style " << style << " could not be built";
  ASSERT_EQ(status, 0);
  const auto golden = vtl::test::CompareWithGolden(
      rendered, QStringLiteral("wordart/golden/style_%1.png").arg(style), kGoldenFarChannelDifference);
  ASSERT_TRUE(golden.error.isEmpty()) << golden.error.toStdString();
  if (golden.updated) return;
  const auto& d = golden.difference;
  EXPECT_LE(d.mean, kGoldenMeanDifference) << "style " << style;
  EXPECT_LE(d.farShare, kGoldenFarPixelShare) << "style " << style;
}

INSTANTIATE_TEST_SUITE_P(Styles, WordArtGolden, ::testing::Range(0, 8));
