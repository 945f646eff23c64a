/*
 * Checks ReadTemplateSet, which turns an album's template document into a heading and a list of
 * captioned items, each carrying a template path, a preview and a blank flag. The fixture points
 * the application folder at a temporary folder and writes six template files whose preview bytes
 * are "preview of " followed by the identifier. It also puts a stray file one level above the
 * template folder. Each test builds a document, reads it and compares the items in order. TearDown
 * clears the application folder again so that no later test reads these files.
 */
#include "editor/template_set.h"

#include "platform/app_folders.h"
#include "support/test_folder.h"
#include "template/template_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace vtl;
using namespace vtl::editor;

namespace {

// An application folder whose template folder is spelt in another case than
// the documents use, holding templates whose preview is their identifier.
class TemplateSetTest : public ::testing::Test {
 protected:
  // The application folder is set before any document is read, because the tests expect template
  // paths under its Data/Template folder.
  void SetUp() override {
    ASSERT_TRUE(app.ok());
    platform::setAppFolder(app.path());
    ASSERT_TRUE(QDir().mkpath(app.path(QStringLiteral("Data/Template"))));
    // These are the identifiers the documents below name; "gone" is left out on purpose so that a
    // missing file can be tested.
    for (const char* id : {"back", "front", "fly2", "p3", "p4", "fly1"}) {
      templates::TemplateHeader header;
      header.version = 3;
      // The preview bytes written here are what the items report as their preview, and ExpectItems
      // compares them byte for byte.
      ASSERT_TRUE(templates::WriteTemplateFile(
          app.path(QStringLiteral("Data/Template/%1.tpt").arg(QLatin1String(id))), header,
          QByteArray("preview of ") + id, QByteArray()));
    }
    // Where "..\outside" would lead from the template folder.
    app.write(QStringLiteral("Data/outside.tpt"), "outside");
  }
  // Clearing the application folder keeps later tests away from this test's temporary folder.
  void TearDown() override { platform::setAppFolder(QString()); }

  // Builds a three-pair document with oddly cased element names: pair 0 is back and front, pair 1
  // is the flyleaf with its left side from flyleafLeft, and pair 2 is the inner pages with its
  // left side from innerLeft; nothing else varies between tests.
  static QString Document(const QString& flyleafLeft, const QString& innerLeft) {
    return QStringLiteral(
               "<AlbumInfo><AlbumName>春天</AlbumName><ALbumPageCount>3</ALbumPageCount><TempLates>"
               "<TempLateINDEX0><TemplateID0>back</TemplateID0><TemplateID1>front</TemplateID1></TempLateINDEX0>"
               "<TempLateINDEX1><TemplateID0>%1</TemplateID0><TemplateID1>fly2</TemplateID1></TempLateINDEX1>"
               "<TempLateINDEX2><TemplateID0>%2</TemplateID0><TemplateID1>p4</TemplateID1></TempLateINDEX2>"
               "</TempLates></AlbumInfo>")
        .arg(flyleafLeft, innerLeft);
  }

  test::TestFolder app;
};

// One expected item; blank is false unless it is given.
struct Expected {
  const char* caption;
  const char* preview;  // "" for none
  bool blank = false;
};

// Compares the whole list in order and stops at once if the sizes differ, so the loop never
// indexes past the end; SCOPED_TRACE tags each failure with its item index.
void ExpectItems(const TemplateSet& set, const std::vector<Expected>& expected) {
  ASSERT_EQ(set.items.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(set.items[i].caption, QString::fromUtf8(expected[i].caption));
    EXPECT_EQ(set.items[i].preview, QByteArray(expected[i].preview));
    EXPECT_EQ(set.items[i].blank, expected[i].blank);
    // An item has no template path exactly when it is blank or has no preview; a missing file
    // keeps its path with an empty preview, so that case is checked directly instead of through
    // this helper.
    EXPECT_EQ(set.items[i].templatePath.isEmpty(), expected[i].blank || !*expected[i].preview);
  }
}

}  // namespace

// Six identifiers give seven items, because the flyleaf pair adds a blank 扉页 item before its left
// side, and the pages after it are numbered 1 to 4.
TEST_F(TemplateSetTest, CaptionsOfAThreePairSet) {
  const std::optional<TemplateSet> set = ReadTemplateSet(Document(QStringLiteral("fly1"), QStringLiteral("p3")));
  ASSERT_TRUE(set);
  // The heading and the back cover's caption both say 5 pages, although the document stores a page
  // count of 3.
  EXPECT_EQ(set->heading, QStringLiteral("模版：春天(5页)"));
  ExpectItems(*set, {{"封底( 5页 )", "preview of back"},
                     {"封面( 1页 )", "preview of front"},
                     {"扉页", "", true},
                     {"1 页", "preview of fly1"},
                     {"2 页", "preview of fly2"},
                     {"3 页", "preview of p3"},
                     {"4 页", "preview of p4"}});
  // Only the end of the path is compared, because the start is the temporary folder.
  EXPECT_TRUE(QFileInfo(set->items[0].templatePath).isFile());
  EXPECT_TRUE(set->items[0].templatePath.endsWith(QStringLiteral("Data/Template/back.tpt")));
}

TEST_F(TemplateSetTest, UnnamedMissingAndUnsafeTemplates) {
  // The flyleaf's left side shows only a named template.
  for (const QString& flyleafLeft : {QString(), QStringLiteral("../Template/fly1")}) {
    SCOPED_TRACE(flyleafLeft.toStdString());
    const auto set = ReadTemplateSet(Document(flyleafLeft, QStringLiteral("p3")));
    ASSERT_TRUE(set);
    ASSERT_EQ(set->items.size(), 6u);
    EXPECT_EQ(set->items[2].caption, QStringLiteral("扉页"));
    // With that item gone, index 3 is the flyleaf's right side, and it keeps the caption 2 页.
    EXPECT_EQ(set->items[3].caption, QStringLiteral("2 页"));
  }

  // Other pages keep their caption; an identifier that is not a plain file
  // name names no template, and a missing file has no preview.
  for (const QString& innerLeft : {QStringLiteral("../outside"), QStringLiteral("/etc/passwd"), QString()}) {
    SCOPED_TRACE(innerLeft.toStdString());
    // Seven items remain in each case, and index 5 is the inner left page.
    const auto set = ReadTemplateSet(Document(QStringLiteral("fly1"), innerLeft));
    ASSERT_TRUE(set);
    ASSERT_EQ(set->items.size(), 7u);
    EXPECT_EQ(set->items[5].caption, QStringLiteral("3 页"));
    // "../outside" would reach Data/outside.tpt, which the fixture did write, so an empty path
    // here means the name was refused rather than not found.
    EXPECT_TRUE(set->items[5].templatePath.isEmpty());
    EXPECT_TRUE(set->items[5].preview.isEmpty());
  }
  // "gone" is a plain file name with no file behind it, so the path is kept and the preview stays
  // empty.
  const auto missing = ReadTemplateSet(Document(QStringLiteral("fly1"), QStringLiteral("gone")));
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->items[5].templatePath.isEmpty());
  EXPECT_TRUE(missing->items[5].preview.isEmpty());
}

// Element names in all lower or all upper case are still found.
TEST_F(TemplateSetTest, NamesMatchedWithoutCaseAndCountsBounded) {
  const auto product = ReadTemplateSet(QStringLiteral(
      "<albuminfo><ALBUMNAME>P</ALBUMNAME><albumpagecount>1</albumpagecount>"
      "<templates><TEMPLATEINDEX0><templateid0>back</templateid0></TEMPLATEINDEX0></templates></albuminfo>"));
  ASSERT_TRUE(product);
  EXPECT_EQ(product->heading, QStringLiteral("模版：P(1页)"));
  // Only templateid0 is given, so the front cover still gets an item, but with no preview and
  // therefore no path.
  ExpectItems(*product, {{"封底( 1页 )", "preview of back"}, {"封面( 1页 )", ""}});

  // A negative page count gives a heading of 0 pages and no items, rather than a failure.
  const auto none = ReadTemplateSet(QStringLiteral("<AlbumInfo><ALbumPageCount>-4</ALbumPageCount></AlbumInfo>"));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->heading, QStringLiteral("模版：(0页)"));
  EXPECT_TRUE(none->items.empty());

  // Unclosed XML makes ReadTemplateSet return no value at all.
  EXPECT_FALSE(ReadTemplateSet(QStringLiteral("<AlbumInfo>")));
}
