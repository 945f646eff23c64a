// Text items: settings kept in the frame record, and the pictures rendered
// for plain text and word art.
#include "wordart/rtf_reader.h"
#include "wordart/text_item.h"

#include "support/gui_application.h"

#include <gtest/gtest.h>

using namespace vtl::wordart;
using vtl::editor::FrameRecord;

namespace {

TextItemSettings wordArt(const QString& text) {
  TextItemSettings s;
  s.wordArt = true;
  s.fontFamily = QStringLiteral("Liberation Serif");
  s.fontSize = 24;
  s.rtf = PlainTextRtf(text, s);
  return s;
}

// Alpha share of the pixels that are at least half covered.
double coveredShare(const QImage& picture) {
  qint64 covered = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) covered += qAlpha(picture.pixel(x, y)) >= 128;
  }
  return double(covered) / (qint64(picture.width()) * picture.height());
}

}  // namespace

TEST(TextItemRecord, WordArtValuesAreWrittenAndReadBack) {
  TextItemSettings s = wordArt(QStringLiteral("标题 Title"));
  s.bold = true;
  s.alignment = kTextAlignFit;
  s.textColour = WindowsColour(10, 20, 30);
  s.outlineColour = WindowsColour(200, 100, 50);
  s.outlineWidth = 3;
  s.opacity = 128;
  s.shadowWidth = 4;
  s.shadowColour = WindowsColour(1, 2, 3);
  s.style = 5;
  FrameRecord record;
  WriteTextItemSettings(s, record);
  EXPECT_EQ(record.number(2), 5);
  EXPECT_EQ(record.number(4), 1);
  EXPECT_EQ(record.text(20), QString());
  EXPECT_EQ(record.text(30), QStringLiteral("Liberation Serif"));
  EXPECT_EQ(record.number(31), 24);
  EXPECT_EQ(record.number(32), -1);
  EXPECT_EQ(record.number(33), 0);
  EXPECT_EQ(record.number(35), 3);  // fit is kept as 3
  EXPECT_EQ(record.number(36), 10 + 256 * 20 + 65536 * 30);
  EXPECT_EQ(record.number(38), 200 + 256 * 100 + 65536 * 50);
  EXPECT_EQ(record.number(39), 3);
  EXPECT_EQ(record.number(40), 128);
  EXPECT_EQ(record.number(41), 4);
  EXPECT_EQ(record.number(48), 1 + 256 * 2 + 65536 * 3);
  EXPECT_EQ(record.number(kFrameWordArtStyle), 5);

  // Through the record's own text, as a page file keeps it.
  const TextItemSettings back = ReadTextItemSettings(FrameRecord::fromXml(record.toXml()));
  EXPECT_EQ(back, s);
  EXPECT_EQ(back.plainText(), QStringLiteral("标题 Title"));
}

TEST(TextItemRecord, PlainTextWritesItsKindAndTextOnly) {
  TextItemSettings s;
  s.rtf = PlainTextRtf(QStringLiteral("hello"), s);
  s.fontFamily = QStringLiteral("Not Written");
  FrameRecord record;
  WriteTextItemSettings(s, record);
  EXPECT_EQ(record.number(2), 2);
  EXPECT_EQ(record.number(4), 1);
  EXPECT_EQ(record.text(30), QStringLiteral("Arial"));  // the record's default stays
  EXPECT_EQ(ReadTextItemSettings(record).plainText(), QStringLiteral("hello"));

  s.rtf = PlainTextRtf(QString(), s);
  WriteTextItemSettings(s, record);
  EXPECT_EQ(record.number(4), 0);
}

TEST(TextItemRender, WordArtAndPlainTextGivePicturesWithTransparency) {
  vtl::test::EnsureGuiApplication();
  for (bool art : {true, false}) {
    TextItemSettings s = wordArt(QStringLiteral("Folimora"));
    s.wordArt = art;
    const RenderedTextItem r = RenderTextItem(s, 1.0);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_FALSE(r.picture.isNull());
    EXPECT_TRUE(r.picture.hasAlphaChannel());
    const double share = coveredShare(r.picture);
    EXPECT_GT(share, 0.005) << "word art " << art;
    EXPECT_LT(share, 0.6) << "word art " << art;
  }
}

TEST(TextItemRender, EmptyTextGivesNoPictureAndNoError) {
  const RenderedTextItem r = RenderTextItem(wordArt(QStringLiteral("  ")), 1.0);
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.picture.isNull());
}
