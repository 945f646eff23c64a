/*
 * Tests the album document written by BuildAlbumInfoXml and read by ReadAlbumInfo. The writer
 * emits a fixed sequence of elements with one TempLateINDEXn per spread it writes. The reader
 * parses numbers by their leading digits, gives missing elements their defaults, leaves PhotoCount
 * as it was, bounds the spread count and keeps the record unchanged when the text does not parse.
 * namesAndTexts flattens a document so that order and texts can be compared without the exact
 * markup.
 */
#include "album/album_info_xml.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "album/xml_helpers.h"

using namespace vtl::album;

namespace {

// A record with every field set and the given number of spreads. Odd spreads carry the check
// result OK and even ones none, and PageCount matches the spread count.
AlbumRecord sampleRecord(int spreads) {
  AlbumRecord r;
  r.Width = 1000;
  r.Height = 500;
  r.RealPixelWidth = 2362;
  r.RealPixelHeight = 1181;
  r.RealWidth = 20.5f;
  r.RealHeight = 30.0f;
  r.Unit = 1;
  r.Size = 0;
  r.Res = 300;
  r.CoverType = 2;
  r.CoverId = QStringLiteral("C7");
  r.Type = 3;
  r.ProductId = 88;
  r.MaxPage = 20;
  r.MinPage = 10;
  r.Name = QStringLiteral("我的相册");
  r.PhotoCount = 24;
  r.SourceId = 5;
  for (int i = 0; i < spreads; ++i) {
    const QString n = QString::number(i + 1);
    r.Pages.push_back({QStringLiteral("page\\") + n + QStringLiteral(".pag"),
                       QStringLiteral("a") + n + QStringLiteral(".jpg|b.jpg"),
                       QStringLiteral("L") + n, QStringLiteral("R") + n,
                       i % 2 ? QStringLiteral("OK") : QString()});
  }
  r.PageCount = spreads;
  return r;
}

// Element names of the document in document order, each with its own text.
QStringList namesAndTexts(const QString& xml) {
  // A document that fails to load is reported as a test failure and yields an empty list.
  pugi::xml_document document;
  EXPECT_TRUE(LoadXmlText(document, xml));
  QStringList out;
  for (const pugi::xpath_node& found : document.select_nodes("//*")) {
    const pugi::xml_node node = found.node();
    QString own;
    // Only elements with no children or a text first child get "=text". Containers such as
    // TempLates show their bare name, and an empty element shows "=".
    if (!node.first_child() || node.first_child().type() == pugi::node_pcdata) {
      own = QStringLiteral("=") + QString::fromUtf8(node.text().get());
    }
    out << QString::fromUtf8(node.name()) + own;
  }
  return out;
}

}  // namespace

TEST(AlbumInfoXml, WritesTheDocumentExactly) {
  // The exact text pins down no declaration and no whitespace, the preview size repeating the
  // album size, RealWidth and RealHeight holding pixel sizes, 30.0 written as 30 and an empty
  // check result as a self-closing element.
  const QString expected = QStringLiteral(
      "<AlbumInfo><AlbumWidth>1000</AlbumWidth><AlbumHeight>500</AlbumHeight>"
      "<RealWidth>2362</RealWidth><RealHeight>1181</RealHeight>"
      "<AlbumRealWidth>20.5</AlbumRealWidth><AlbumRealHeight>30</AlbumRealHeight>"
      "<AlbumUnit>1</AlbumUnit><AlbumPreviewWidth>1000</AlbumPreviewWidth>"
      "<AlbumPreviewHeight>500</AlbumPreviewHeight><AlbumSize>0</AlbumSize>"
      "<AlbumRes>300</AlbumRes><AlbumCoverType>2</AlbumCoverType>"
      "<AlbumCOVERID>C7</AlbumCOVERID><AlbumType>3</AlbumType>"
      "<AlbumProductID>88</AlbumProductID><AlbumMaxPage>20</AlbumMaxPage>"
      "<AlbumMinPage>10</AlbumMinPage><AlbumName>我的相册</AlbumName>"
      "<ALbumPageCount>1</ALbumPageCount><ALbumPhotoCount>24</ALbumPhotoCount>"
      "<ALbumSourceID>5</ALbumSourceID><TempLates><TempLateINDEX0>"
      "<TemplateID0>L1</TemplateID0><TemplateID1>R1</TemplateID1>"
      "<PagefileName>page\\1.pag</PagefileName><PageUsedfile>a1.jpg|b.jpg</PageUsedfile>"
      "<CheckResult/></TempLateINDEX0></TempLates></AlbumInfo>");
  EXPECT_EQ(BuildAlbumInfoXml(sampleRecord(1)), expected);
}

TEST(AlbumInfoXml, ElementOrderAndTextsForSeveralSpreads) {
  AlbumRecord r = sampleRecord(3);
  // 0.1f must be written as 0.1, not with the float's extra digits.
  r.RealHeight = 0.1f;
  r.Width = -7;
  const QStringList expected = {
      "AlbumInfo", "AlbumWidth=-7", "AlbumHeight=500", "RealWidth=2362", "RealHeight=1181",
      "AlbumRealWidth=20.5", "AlbumRealHeight=0.1", "AlbumUnit=1", "AlbumPreviewWidth=-7",
      "AlbumPreviewHeight=500", "AlbumSize=0", "AlbumRes=300", "AlbumCoverType=2",
      "AlbumCOVERID=C7", "AlbumType=3", "AlbumProductID=88", "AlbumMaxPage=20",
      "AlbumMinPage=10", "AlbumName=我的相册", "ALbumPageCount=3", "ALbumPhotoCount=24",
      "ALbumSourceID=5", "TempLates",
      "TempLateINDEX0", "TemplateID0=L1", "TemplateID1=R1", "PagefileName=page\\1.pag",
      "PageUsedfile=a1.jpg|b.jpg", "CheckResult=",
      "TempLateINDEX1", "TemplateID0=L2", "TemplateID1=R2", "PagefileName=page\\2.pag",
      "PageUsedfile=a2.jpg|b.jpg", "CheckResult=OK",
      "TempLateINDEX2", "TemplateID0=L3", "TemplateID1=R3", "PagefileName=page\\3.pag",
      "PageUsedfile=a3.jpg|b.jpg", "CheckResult=",
  };
  EXPECT_EQ(namesAndTexts(BuildAlbumInfoXml(r)), expected);
}

TEST(AlbumInfoXml, WritesOnlyTheEntriesThereAre) {
  const struct {
    int pageCount;
    int entries;
    int written;
  } cases[] = {{2, 5, 2}, {0, 5, 0}, {7, 3, 3}, {-4, 3, 0}, {1, 0, 0}};
  for (const auto& c : cases) {
    AlbumRecord r = sampleRecord(c.entries);
    r.PageCount = c.pageCount;
    AlbumRecord read;
    ASSERT_TRUE(ReadAlbumInfo(BuildAlbumInfoXml(r), read));
    EXPECT_EQ(read.PageCount, c.written) << c.pageCount << " of " << c.entries;
    ASSERT_EQ(read.Pages.size(), static_cast<size_t>(c.written));
    for (int i = 0; i < c.written; ++i) EXPECT_EQ(read.Pages[i], r.Pages[i]);
  }
}

TEST(AlbumInfoXml, ReadingBackGivesTheSameRecordExceptPhotoCount) {
  AlbumRecord written = sampleRecord(4);
  // Spaces at both ends, markup characters, quotes and CR LF must survive the round trip.
  written.Name = QStringLiteral(" 春节 <&> \"旅行\"\r\n第二行 ");
  written.CoverId = QString();
  // Floats, a tiny negative included, must read back equal.
  written.RealWidth = 21.0f / 3.0f;
  written.RealHeight = -0.0001f;
  written.Pages[2].UsedFiles = QStringLiteral(" ");
  AlbumRecord read;
  // PhotoCount is not read: the reader keeps the value already in the record.
  read.PhotoCount = 99;
  ASSERT_TRUE(ReadAlbumInfo(BuildAlbumInfoXml(written), read));
  EXPECT_EQ(read.PhotoCount, 99);
  read.PhotoCount = written.PhotoCount;
  EXPECT_EQ(read, written);
}

TEST(AlbumInfoXml, MissingElementsTakeTheirDefaults) {
  // Numbers take their leading digits: 12abc is 12, abc and an empty element are 0, a leading
  // space is allowed, and 2,5 reads as 2 because the comma ends the number.
  const QString xml = QStringLiteral(
      "<AlbumInfo><AlbumWidth>12abc</AlbumWidth><AlbumHeight>abc</AlbumHeight>"
      "<albumunit>4</albumunit><AlbumRes> 300</AlbumRes><ALbumSourceID/>"
      "<ALbumPhotoCount>50</ALbumPhotoCount><AlbumRealWidth>2,5</AlbumRealWidth>"
      "<ALbumPageCount>5</ALbumPageCount><TempLates>"
      "<TempLateINDEX0><PagefileName>page\\1.pag</PagefileName></TempLateINDEX0>"
      "<TempLateINDEX1><TemplateID0>a</TemplateID0></TempLateINDEX1>"
      "<TempLateINDEX2><CheckResult>OK</CheckResult></TempLateINDEX2>"
      "<TempLateINDEX4><TemplateID1>z</TemplateID1></TempLateINDEX4>"
      "</TempLates></AlbumInfo>");
  AlbumRecord read = sampleRecord(2);
  read.PhotoCount = 3;
  ASSERT_TRUE(ReadAlbumInfo(xml, read));
  EXPECT_EQ(read.Width, 12);
  EXPECT_EQ(read.Height, 0);
  EXPECT_EQ(read.Unit, 0);  // names match exactly
  EXPECT_EQ(read.Res, 300);
  EXPECT_EQ(read.SourceId, 0);
  EXPECT_EQ(read.RealWidth, 2.0f);
  // A missing cover id becomes "0", whereas an empty one reads back empty.
  EXPECT_EQ(read.CoverId, QStringLiteral("0"));
  EXPECT_EQ(read.Name, QString());
  // A missing number resets to 0 rather than keeping the sample's 88.
  EXPECT_EQ(read.ProductId, 0);
  EXPECT_EQ(read.PhotoCount, 3);
  ASSERT_EQ(read.PageCount, 5);
  // The pages read replace the record's two, one per counted spread.
  ASSERT_EQ(read.Pages.size(), 5u);
  EXPECT_EQ(read.Pages[0].PageFile, QStringLiteral("page\\1.pag"));
  EXPECT_EQ(read.Pages[1].TemplateLeft, QStringLiteral("a"));
  EXPECT_EQ(read.Pages[2].CheckResult, QStringLiteral("OK"));
  EXPECT_EQ(read.Pages[3], SpreadEntry{});  // no element for index 3
  EXPECT_EQ(read.Pages[4].TemplateRight, QStringLiteral("z"));
}

TEST(AlbumInfoXml, SpreadValuesAreTheFirstOfTheirNameBelowTheFirstSpreadElement) {
  // Each spread takes the first element of its exact name, so the second TempLateINDEX2 and
  // TempLateINDEX03 are ignored, as is TempLateINDEX4, which lies beyond a count of 4. A value's
  // text joins only its own text children: p<b>ignored</b>2 reads as p2, and text mixed directly
  // into a spread element is not a value.
  const QString xml = QStringLiteral(
      "<AlbumInfo><ALbumPageCount>4</ALbumPageCount><TempLates>"
      // Spread 1 nests inside spread 0: both find the TemplateID1 inside spread
      // 1, spread 0 keeps its own TemplateID0 and spread 1 never sees CheckResult.
      "<TempLateINDEX0><TemplateID0>a0</TemplateID0>"
      "  <TempLateINDEX1><TemplateID0>a1</TemplateID0><x><TemplateID1>deep</TemplateID1></x>"
      "  </TempLateINDEX1>"
      "  <CheckResult>c0</CheckResult>"
      "</TempLateINDEX0>"
      "<TempLateINDEX2>mixed<PagefileName>p<b>ignored</b>2</PagefileName></TempLateINDEX2>"
      "<TempLateINDEX2><PagefileName>second</PagefileName></TempLateINDEX2>"
      "<TempLateINDEX03><PagefileName>not 3</PagefileName></TempLateINDEX03>"
      "<TempLateINDEX4><PagefileName>beyond the count</PagefileName></TempLateINDEX4>"
      "</TempLates></AlbumInfo>");
  AlbumRecord read;
  ASSERT_TRUE(ReadAlbumInfo(xml, read));
  ASSERT_EQ(read.Pages.size(), 4u);
  EXPECT_EQ(read.Pages[0], (SpreadEntry{{}, {}, QStringLiteral("a0"), QStringLiteral("deep"),
                                        QStringLiteral("c0")}));
  EXPECT_EQ(read.Pages[1], (SpreadEntry{{}, {}, QStringLiteral("a1"), QStringLiteral("deep"), {}}));
  EXPECT_EQ(read.Pages[2], (SpreadEntry{QStringLiteral("p2"), {}, {}, {}, {}}));
  EXPECT_EQ(read.Pages[3], SpreadEntry{});
}

TEST(AlbumInfoXml, SpreadCountFromADamagedFileIsBounded) {
  // Counts are clamped to 0 below and to kMaxSpreadCount above, even for a number past the int
  // range. An empty TempLates still yields that many default spreads.
  const struct {
    const char* count;
    int expected;
  } cases[] = {{"-4", 0}, {"0", 0}, {"10000", kMaxSpreadCount}, {"10001", kMaxSpreadCount},
               {"99999999999999", kMaxSpreadCount}};
  for (const auto& c : cases) {
    AlbumRecord read;
    ASSERT_TRUE(ReadAlbumInfo(QStringLiteral("<AlbumInfo><ALbumPageCount>%1</ALbumPageCount>"
                                             "<TempLates/></AlbumInfo>")
                                  .arg(QString::fromLatin1(c.count)),
                              read));
    EXPECT_EQ(read.PageCount, c.expected) << c.count;
    EXPECT_EQ(read.Pages.size(), static_cast<size_t>(c.expected)) << c.count;
  }
}

TEST(AlbumInfoXml, TextThatDoesNotParseLeavesTheRecordAlone) {
  const AlbumRecord before = sampleRecord(2);
  // Empty text, plain text, mismatched tags and a lone comment all fail, and the record must still
  // equal the copy taken before.
  for (const char* text : {"", "not xml", "<AlbumInfo><AlbumWidth>1</AlbumInfo>",
                           "<!-- nothing -->"}) {
    AlbumRecord record = before;
    EXPECT_FALSE(ReadAlbumInfo(QString::fromUtf8(text), record)) << text;
    EXPECT_EQ(record, before);
  }
}
