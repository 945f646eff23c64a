/*
 * Checks the upload document built from an album record: the exact sequence of element names and
 * texts, where the digest goes, and how many spreads are described. uploadRecord fills a record
 * with distinct values and a name full of markup characters. namesAndTexts flattens the produced
 * XML into a list, so a whole document can be compared in one expectation.
 */
#include "album/upload_info.h"

#include "album/xml_helpers.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace vtl::album {
namespace {

// Width and Height go out as the preview size, and RealWidth and RealHeight as the album size. The
// real pixel sizes, page limits, photo count and source id are absent from the expected output.
// Each spread gets the left and right template ids L<i> and R<i>.
AlbumRecord uploadRecord(int spreads) {
  AlbumRecord r;
  r.Width = 681;
  r.Height = 500;
  r.RealPixelWidth = 3010;
  r.RealPixelHeight = 2210;
  r.RealWidth = 30.1f;
  r.RealHeight = 22.1f;
  r.Unit = 1;
  r.Size = 0;
  r.Res = 254;
  r.CoverType = 2;
  r.CoverId = QStringLiteral("C7");
  r.Type = 3;
  r.ProductId = 88;
  r.MaxPage = 20;
  r.MinPage = 10;
  r.Name = QStringLiteral("我的 <相册> & 书");
  r.PhotoCount = 24;
  r.SourceId = 5;
  for (int i = 0; i < spreads; ++i) {
    const QString n = QString::number(i);
    r.Pages.push_back({QStringLiteral("page\\%1.pag").arg(i + 1), QStringLiteral("a.jpg"),
                       QStringLiteral("L") + n, QStringLiteral("R") + n, QStringLiteral("OK")});
  }
  r.PageCount = spreads;
  return r;
}

// Element names in document order, each leaf with "=" + its text.
QStringList namesAndTexts(const QString& xml) {
  pugi::xml_document document;
  EXPECT_TRUE(LoadXmlText(document, xml));
  QStringList out;
  for (const pugi::xpath_node& found : document.select_nodes("//*")) {
    const pugi::xml_node node = found.node();
    // An element counts as a leaf when it has no child or begins with text, so an empty element
    // shows as its name followed by "=" and nothing else.
    const bool leaf = !node.first_child() || node.first_child().type() == pugi::node_pcdata;
    out << QString::fromUtf8(node.name()) +
               (leaf ? QStringLiteral("=") + QString::fromUtf8(node.text().get()) : QString());
  }
  return out;
}

QStringList expectedHead(const QString& user) {
  // The name's "<", ">" and "&" come back unchanged after parsing, which requires them to have
  // been escaped in the output. The page count is 2 because the record holds two spreads.
  return {QStringLiteral("AlbumInfo"),
          QStringLiteral("UserID=") + user,
          QStringLiteral("AlbumWidth=30.1"),
          QStringLiteral("AlbumHeight=22.1"),
          QStringLiteral("AlbumUnit=1"),
          QStringLiteral("AlbumPreviewWidth=681"),
          QStringLiteral("AlbumPreviewHeight=500"),
          QStringLiteral("AlbumSize=0"),
          QStringLiteral("AlbumRes=254"),
          QStringLiteral("AlbumCoverType=2"),
          QStringLiteral("AlbumCOVERID=C7"),
          QStringLiteral("AlbumType=3"),
          QStringLiteral("AlbumProductID=88"),
          QStringLiteral("AlbumName=我的 <相册> & 书"),
          QStringLiteral("ALbumPageCount=2")};
}

QStringList expectedTemplates() {
  // There is one TempLateINDEX element per spread. Its two template ids come from the spread's
  // left and right entries, and the download URLs are empty.
  return {QStringLiteral("TempLates"),
          QStringLiteral("TempLateINDEX0"),
          QStringLiteral("TemplateID0=L0"),
          QStringLiteral("TemplateDownloadUrl0="),
          QStringLiteral("TemplateID1=R0"),
          QStringLiteral("TemplateDownloadUrl1="),
          QStringLiteral("TempLateINDEX1"),
          QStringLiteral("TemplateID0=L1"),
          QStringLiteral("TemplateDownloadUrl0="),
          QStringLiteral("TemplateID1=R1"),
          QStringLiteral("TemplateDownloadUrl1=")};
}

TEST(BuildUploadInfo, ElementsInTheirOrderWithoutTheDigestWhenItIsEmpty) {
  const QString xml = BuildUploadInfo(uploadRecord(2), QStringLiteral("小明*1"), QString());
  EXPECT_EQ(namesAndTexts(xml), expectedHead(QStringLiteral("小明*1")) + expectedTemplates());
  // An empty digest leaves the digest element out entirely rather than writing it empty.
  EXPECT_FALSE(xml.contains(QStringLiteral("ALbumMD5")));
  // The DOM's own serialisation: no declaration, nothing between the elements.
  EXPECT_TRUE(xml.startsWith(QStringLiteral("<AlbumInfo><UserID>"))) << xml.toStdString();
  EXPECT_TRUE(xml.endsWith(QStringLiteral("</AlbumInfo>"))) << xml.toStdString();
}

TEST(BuildUploadInfo, TheDigestFollowsThePageCount) {
  const QString digest = QStringLiteral("0123456789abcdef0123456789ABCDEF");
  const QString xml = BuildUploadInfo(uploadRecord(2), QStringLiteral("u"), digest);
  // A non-empty digest sits between the page count and the templates.
  EXPECT_EQ(namesAndTexts(xml),
            expectedHead(QStringLiteral("u")) + QStringList{QStringLiteral("ALbumMD5=") + digest} +
                expectedTemplates());
}

TEST(BuildUploadInfo, DescribesOnlyTheSpreadsTheRecordHolds) {
  struct Case {
    const char* what;
    int entries, pageCount, described;
  };
  // The spread count is the smaller of PageCount and the number of page entries, never below zero:
  // 4 entries with PageCount 1 give 1, and 2 entries with PageCount −1 give 0. The same count
  // appears as ALbumPageCount and as the number of template groups.
  for (const Case& c : {Case{"as many", 3, 3, 3}, Case{"count beyond the entries", 2, 5, 2},
                        Case{"fewer than the entries", 4, 1, 1}, Case{"negative", 2, -1, 0},
                        Case{"none", 0, 0, 0}}) {
    AlbumRecord r = uploadRecord(c.entries);
    r.PageCount = c.pageCount;
    EXPECT_EQ(UploadSpreadCount(r), c.described) << c.what;
    const QString xml = BuildUploadInfo(r, QStringLiteral("u"), QString());
    EXPECT_EQ(GetXmlPathText(xml, QStringLiteral("/AlbumInfo/ALbumPageCount")),
              QString::number(c.described))
        << c.what;
    EXPECT_EQ(xml.count(QStringLiteral("<TempLateINDEX")), c.described) << c.what;
  }
}

}  // namespace
}  // namespace vtl::album
