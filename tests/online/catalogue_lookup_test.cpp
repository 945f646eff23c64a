/*
 * Checks LookupPageLimits against a small catalogue. It searches INDEX1 to INDEXn, with n taken
 * from COUNT, for the entry whose ProductID matches, fills the caller's PageLimits and returns
 * whether it found one. A broken document, one without COUNT, or a missing file returns false and
 * leaves the limits as they were passed in.
 */
#include "online/catalogue_lookup.h"

#include "support/test_folder.h"

#include <gtest/gtest.h>

namespace vtl::online {
namespace {

const char kCatalogue[] =
    "<Catalogue><COUNT>3</COUNT>"
    "<INDEX1><title>a</title><ProductID>7</ProductID><MinPagecount>21</MinPagecount>"
    "<MaxPagecount>41</MaxPagecount></INDEX1>"
    "<INDEX2><title>b</title><ProductID> 12 </ProductID></INDEX2>"
    "<INDEX3><title>c</title><ProductID>30</ProductID><MinPagecount> 15 </MinPagecount>"
    "<MaxPagecount>x</MaxPagecount></INDEX3>"
    "<INDEX4><ProductID>40</ProductID><MinPagecount>1</MinPagecount></INDEX4>"
    "</Catalogue>";

TEST(CatalogueLookup, FindsTheProductsLimits) {
  test::TestFolder folder;
  const QString path = folder.write(QStringLiteral("catalogue.xml"), kCatalogue);
  struct Case {
    int id;
    bool found;
    PageLimits limits;
  };
  // ProductID and page counts are read with blanks trimmed, so " 12 " and " 15 " match. A found
  // product gets 11 and 50 for any limit that is absent or not a number. A product that is not
  // found keeps the caller's 3 and 5, and INDEX4 is never reached because COUNT is 3.
  const Case cases[] = {
      {7, true, {21, 41}},
      {12, true, {11, 50}},   // no limits given: the defaults
      {30, true, {15, 50}},   // a limit that is no number keeps its default
      {40, false, {3, 5}},    // beyond COUNT
      {99, false, {3, 5}},
  };
  for (const Case& c : cases) {
    PageLimits limits{3, 5};
    EXPECT_EQ(LookupPageLimits(path, c.id, limits), c.found) << c.id;
    EXPECT_EQ(limits.fewest, c.limits.fewest) << c.id;
    EXPECT_EQ(limits.most, c.limits.most) << c.id;
  }
}

TEST(CatalogueLookup, UnreadableDocumentChangesNothing) {
  test::TestFolder folder;
  const QString broken = folder.write(QStringLiteral("broken.xml"), "<Catalogue><COUNT>1");
  // This document has an INDEX1 with product 7 but no COUNT, so nothing is searched.
  const QString countless = folder.write(QStringLiteral("c.xml"), "<C><INDEX1><ProductID>7</ProductID></INDEX1></C>");
  for (const QString& path : {broken, countless, folder.path(QStringLiteral("missing.xml"))}) {
    PageLimits limits{3, 5};
    EXPECT_FALSE(LookupPageLimits(path, 7, limits)) << path.toStdString();
    EXPECT_EQ(limits.fewest, 3);
    EXPECT_EQ(limits.most, 5);
  }
}

}  // namespace
}  // namespace vtl::online
