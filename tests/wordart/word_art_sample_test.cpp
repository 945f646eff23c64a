// The box a word art is prepared in: the text's size plus three font sizes
// across and two down, with the style's guides built in it.
#include "wordart/word_art_sample.h"

#include "wordart/wa_path_text.h"

#include "word_art_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vtl::wordart;

namespace {

cWordArt sample(const QString& caption) {
  vtl::test::EnsureGuiApplication();
  cWordArt art;
  art.SetFont(WAFont{QStringLiteral("Liberation Serif"), 20, false, false});
  art.SetLineSpacing(10);
  art.SetCaption(caption);
  return art;
}

}  // namespace

TEST(WordArtSample, MeasuresLinesAndSpacing) {
  cWordArt one = sample(QStringLiteral("vantorel"));
  const auto single = MeasureCaption(one);
  ASSERT_TRUE(single);
  EXPECT_GT(single->width(), 50);
  EXPECT_LT(single->width(), 100);
  cWordArt two = sample(QStringLiteral("vantorel\r\nvan"));
  const auto twoLines = MeasureCaption(two);
  ASSERT_TRUE(twoLines);
  EXPECT_DOUBLE_EQ(twoLines->width(), single->width());  // the widest line
  EXPECT_DOUBLE_EQ(twoLines->height(), 2 * single->height() + 10);
  cWordArt blank = sample(QStringLiteral("   "));
  EXPECT_FALSE(MeasureCaption(blank));
}

TEST(WordArtSample, BoxIsTheTextPlusFontSizesAndHoldsTheStyle) {
  cWordArt art = sample(QStringLiteral("vantorel"));
  const QSizeF text = *MeasureCaption(art);
  const auto box = BuildStyleBox(art, 0);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->width(), int(std::ceil(text.width() + 60)));
  EXPECT_EQ(box->height(), int(std::ceil(text.height() + 40)));
  // Style 0: straight guides f in from the box's edges.
  EXPECT_EQ(art.Rebuild(), 0);
  const QRectF laid = art.GetBoundingRect();
  EXPECT_GE(laid.left(), 20 - 0.5);
  EXPECT_NEAR(laid.right(), box->width() - 20, 0.5);
  EXPECT_NEAR(laid.bottom(), box->height() - 20, 0.5);
  EXPECT_FALSE(BuildStyleBox(art, 8));
  cWordArt blank = sample(QStringLiteral("  "));
  EXPECT_FALSE(BuildStyleBox(blank, 0));
}
