/*
 * Checks the page numbering of spreads: spread 0 is the back and front cover, spread 1 is the
 * flyleaf and page 2, and each later spread i shows pages 2i − 1 and 2i.
 */
#include "album/album_record.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vtl::album;

TEST(SpreadCaption, CoverFlyleafThenNumberedPages) {
  const struct {
    int index;
    const char* caption;
  } cases[] = {
      {0, "封底 | 封面"}, {1, "扉页 | 2"}, {2, "3 | 4"}, {3, "5 | 6"}, {10, "19 | 20"},
      {-1, ""},
      // 2i does not fit an int here; the caption must still be right.
      {std::numeric_limits<int>::max(), "4294967293 | 4294967294"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SpreadCaption(c.index), QString::fromUtf8(c.caption)) << c.index;
  }
}

TEST(SpreadCaption, NumberedPagesAreTwiceTheSpreadsLessOne) {
  const struct {
    int spreads;
    int pages;
  } cases[] = {
      {1, 1}, {2, 3}, {10, 19}, {0, 0}, {-5, 0},
      {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
  };
  // A count of s spreads gives 2s − 1 numbered pages, or 0 when s ≤ 0. For the largest int, 2s − 1
  // would overflow, so the result is held at that largest int.
  for (const auto& c : cases) EXPECT_EQ(NumberedPageCount(c.spreads), c.pages) << c.spreads;
}
