// RTFImage, the plain-text renderer: font sizes scaled in the rich text, the
// drawing size, the picture on white and its mask, the two combined, and the
// zoom's range.
#include "wordart/rtf_image.h"
#include "wordart/text_item.h"

#include "platform/prompter.h"
#include "support/gui_application.h"

#include <gtest/gtest.h>

using namespace vtl::wordart;

namespace {

// Builds rich text holding one left-aligned run in Liberation Sans, at the given points
// (half-points in \fs) and colour.
QByteArray colouredRtf(const QString& text, quint32 colour, int points = 20) {
  TextItemSettings s;
  s.fontFamily = QStringLiteral("Liberation Sans");
  s.fontSize = points;
  s.textColour = colour;
  s.alignment = kTextAlignLeft;
  return PlainTextRtf(text, s);
}

}  // namespace

TEST(FontSizeZoomTest, EveryFontSizeIsScaledAndRoundedAndNothingElse) {
  struct Case {
    QByteArray in;
    double scale;
    QByteArray out;
  };
  const std::vector<Case> cases = {
      {"{\\rtf1\\f0\\fs24 a\\fs32 b}", 1.5, "{\\rtf1\\f0\\fs36 a\\fs48 b}"},
      {"\\fs25 x", 0.5, "\\fs12 x"},        // 12.5 rounds to even
      {"\\fs27 x", 0.5, "\\fs14 x"},        // 13.5 rounds to even
      {"\\fs1 x", 0.1, "\\fs1 x"},          // never below 1
      {"\\\\fs24 \\fsmilli2 \\fs", 2, "\\\\fs24 \\fsmilli2 \\fs"},  // text, another word, no number
      {"\\'fs24", 2, "\\'fs24"},
  };
  for (const Case& c : cases) EXPECT_EQ(FontSizeZoom(c.in, c.scale), c.out) << c.in.constData();
}

// With no size given, the width is kRtfImageDefaultWidth times the scale. A given 300 x 40 at
// scale 2 becomes 600 x 80, and the mask is the same size. Clear empties both the picture and the
// text.
TEST(RTFImageTest, TheDrawingIsFiveHundredPixelsWideTimesTheScaleUnlessGiven) {
  vtl::test::EnsureGuiApplication();
  RTFImage image;
  image.TextRTF = colouredRtf(QStringLiteral("Some text\nand a second line"), WindowsColour(0, 0, 0));
  ASSERT_TRUE(image.Rtf2Image(1.0));
  EXPECT_EQ(image.Picture().width(), kRtfImageDefaultWidth);
  const int oneHeight = image.Picture().height();
  ASSERT_TRUE(image.Rtf2Image(2.0));
  EXPECT_EQ(image.Picture().width(), 2 * kRtfImageDefaultWidth);
  // The fonts grew too (line heights are whole pixels: not exactly twice).
  EXPECT_GT(image.Picture().height(), 1.8 * oneHeight);
  EXPECT_LT(image.Picture().height(), 2.2 * oneHeight);
  ASSERT_TRUE(image.Rtf2Image(2.0, 300, 40));
  EXPECT_EQ(image.Picture().size(), QSize(600, 80));
  EXPECT_EQ(image.MaskPicture().size(), QSize(600, 80));
  image.Clear();
  EXPECT_TRUE(image.Picture().isNull());
  EXPECT_TRUE(image.TextRTF.isEmpty());
}

// The top-right corner is empty: white in the picture and black in the mask. In the combination,
// alpha equals the mask's grey. Fully covered pixels are exactly the text colour, and at least 90%
// of soft edges with alpha 64 or more unpremultiply to near it.
TEST(RTFImageTest, PictureOnWhiteMaskWhiteOnBlackAndTheirCombinationKeepsTheColour) {
  vtl::test::EnsureGuiApplication();
  RTFImage image;
  image.TextRTF = colouredRtf(QStringLiteral("HHHH"), WindowsColour(200, 20, 40), 40);
  ASSERT_TRUE(image.Rtf2Image(1.0));
  const QImage& picture = image.Picture();
  const QImage& mask = image.MaskPicture();
  EXPECT_EQ(picture.pixel(picture.width() - 1, 0), qRgb(255, 255, 255));
  EXPECT_EQ(mask.pixel(mask.width() - 1, 0), qRgb(0, 0, 0));
  const QImage combined = image.CombinedPicture();
  ASSERT_EQ(combined.size(), picture.size());
  int solid = 0, edges = 0, edgesInColour = 0;
  for (int y = 0; y < combined.height(); ++y) {
    for (int x = 0; x < combined.width(); ++x) {
      const QRgb m = mask.pixel(x, y);
      const QRgb c = combined.pixel(x, y);
      EXPECT_EQ(qAlpha(c), qGray(m));
      if (qAlpha(c) == 255) {
        ++solid;
        EXPECT_EQ(c, qRgb(200, 20, 40));
      } else if (qAlpha(c) >= 64) {
        // The white the edges were drawn on is taken out again.
        ++edges;
        const QRgb straight = qUnpremultiply(c);
        edgesInColour += std::abs(qRed(straight) - 200) < 30 && qGreen(straight) < 60 && qBlue(straight) < 80;
      }
    }
  }
  EXPECT_GT(solid, 100);
  EXPECT_GT(edges, 0);
  EXPECT_GT(edgesInColour, edges * 9 / 10);
}

// Numerator and denominator must each lie in 1..64. Each refusal shows one message through the
// prompter and keeps the last accepted zoom, 3/4. The prompter is unset at the end because the
// local one dies with the test.
TEST(RTFImageTest, TheZoomTakesOneToSixtyFourAndTellsOtherwise) {
  vtl::platform::ScriptedPrompter prompter;
  vtl::platform::setPrompter(&prompter);
  RTFImage image;
  EXPECT_TRUE(image.SetZoom(64, 1));
  EXPECT_TRUE(image.SetZoom(3, 4));
  for (auto [n, d] : {std::pair{0, 1}, {1, 0}, {65, 1}, {1, 65}, {-1, 2}}) {
    EXPECT_FALSE(image.SetZoom(n, d)) << n << "/" << d;
  }
  EXPECT_EQ(image.ZoomNumerator(), 3);
  EXPECT_EQ(image.ZoomDenominator(), 4);
  ASSERT_EQ(prompter.shown().size(), 5u);
  EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Numerator and Denominator must be between 1 and 64"));
  EXPECT_TRUE(prompter.shown()[0].title.endsWith(QStringLiteral(".mRichEdit30")));
  vtl::platform::setPrompter(nullptr);
}
