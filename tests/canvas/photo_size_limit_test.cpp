/*
 * Checks isPhotoSizeWithinLimit against fixed cases: each side at most 30000 pixels, the area at
 * most 250,000,000 pixels, and an empty size rejected.
 */
#include "canvas/photo_size_limit.h"

#include <gtest/gtest.h>

using namespace vtl::canvas;

TEST(PhotoSizeLimit, ThirtyThousandASideAndTwoHundredFiftyMegapixels) {
  struct Case {
    QSize size;
    bool within;
  };
  const Case cases[] = {
      {QSize(6000, 4000), true},
      {QSize(30000, 8333), true},   // 249.99 megapixels, the longest side
      {QSize(20000, 12500), true},  // exactly 250 megapixels
      {QSize(20000, 12501), false},
      {QSize(30001, 10), false},
      {QSize(10, 30001), false},
      {QSize(60000, 60000), false},
      {QSize(0, 100), false},
  };
  for (const Case& c : cases) {
    // Printing the size names the failing case.
    EXPECT_EQ(isPhotoSizeWithinLimit(c.size), c.within) << c.size.width() << "x" << c.size.height();
  }
}
