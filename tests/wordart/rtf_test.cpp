// Rich text: what the reader takes from the subset text items use, what the
// writer gives back (read again to the same text and formats), and damaged
// input, which gives plain text and never fails.
#include "wordart/rtf_reader.h"
#include "wordart/rtf_writer.h"

#include "support/gui_application.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

#include <ostream>

using namespace vtl::wordart;

namespace {

// This is one fragment with the format fields compared. The defaulted == compares every field, and
// a colour of 0 means no foreground property.
struct TextRun {
  QString text;
  QString family;
  double points = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  QRgb colour = 0;  // 0: none set
  bool operator==(const TextRun&) const = default;
};

// Every run of the document as (text, format), paragraphs as "\n" runs with
// their alignment in `alignments`.
std::vector<TextRun> runsOf(const QTextDocument& d, std::vector<Qt::Alignment>* alignments = nullptr) {
  std::vector<TextRun> runs;
  for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
    // A "\n" run goes between blocks only, not after the last one. Only the horizontal alignment
    // bits are kept.
    if (b != d.begin()) runs.push_back({QStringLiteral("\n")});
    if (alignments) alignments->push_back(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      const QStringList families = f.fontFamilies().toStringList();
      // Only the first font family is compared. Any weight of DemiBold or above counts as bold.
      runs.push_back({it.fragment().text(), families.value(0), f.fontPointSize(),
                      f.fontWeight() >= QFont::DemiBold, f.fontItalic(), f.fontUnderline(),
                      f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().rgb() : 0});
    }
  }
  return runs;
}

// Printed when runs differ.
void PrintTo(const TextRun& r, std::ostream* os) {
  *os << "{\"" << r.text.toStdString() << "\" " << r.family.toStdString() << " " << r.points
      << (r.bold ? " b" : "") << (r.italic ? " i" : "") << (r.underline ? " u" : "") << " #"
      << std::hex << r.colour << std::dec << "}";
}

// Reads, writes and reads again, expecting the same runs both times. It returns the written bytes
// so the caller can compare them with its input.
QByteArray roundTrip(const QByteArray& rtf, QTextDocument& back) {
  QTextDocument first;
  ReadRtf(rtf, first);
  const QByteArray written = WriteRtf(first);
  ReadRtf(written, back);
  EXPECT_EQ(runsOf(back), runsOf(first)) << written.constData();
  return written;
}

class RtfTest : public ::testing::Test {
 protected:
  void SetUp() override { vtl::test::EnsureGuiApplication(); }
};

}  // namespace

// The family of \f0 comes from code-page bytes under charset 134. \fs32 is in half-points, so it
// gives 16 pt. \cf1 and \cf2 index the colour table after its empty first entry. \line becomes
// U+2028 inside a run. \pard changes only the paragraph, so the font, size and colour carry into
// the next paragraph. RtfPlainText shows U+2028 as "\n".
TEST_F(RtfTest, ReadsFontsSizesStylesColoursAndAlignment) {
  const QByteArray rtf =
      "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
      "{\\f1\\fswiss Arial;}}{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
      "{\\*\\generator Riched20 10.0;}\\viewkind4\\uc1\n"
      "\\pard\\qc\\f0\\fs32 \\'d6\\'d0\\'ce\\'c4\\f1\\b  bold\\b0\\i  italic\\i0\\par\n"
      "\\pard\\qr\\cf1\\ul red\\ulnone\\cf2  blue\\line next\\par\n"
      "\\pard\\qj\\fs20 x\\{y\\}\\\\z}";
  QTextDocument d;
  ASSERT_TRUE(ReadRtf(rtf, d));
  std::vector<Qt::Alignment> alignments;
  const std::vector<TextRun> expected = {
      {QStringLiteral("中文"), QStringLiteral("宋体"), 16},
      {QStringLiteral(" bold"), QStringLiteral("Arial"), 16, true},
      {QStringLiteral(" italic"), QStringLiteral("Arial"), 16, false, true},
      {QStringLiteral("\n")},
      {QStringLiteral("red"), QStringLiteral("Arial"), 16, false, false, true, qRgb(255, 0, 0)},
      {QStringLiteral(" blue") + QChar(0x2028) + QStringLiteral("next"), QStringLiteral("Arial"), 16,
       false, false, false, qRgb(0, 0, 255)},
      {QStringLiteral("\n")},
      {QStringLiteral("x{y}\\z"), QStringLiteral("Arial"), 10, false, false, false, qRgb(0, 0, 255)},
  };
  EXPECT_EQ(runsOf(d, &alignments), expected);
  EXPECT_EQ(alignments, (std::vector<Qt::Alignment>{Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify}));
  EXPECT_EQ(RtfPlainText(rtf), QStringLiteral("中文 bold italic\nred blue\nnext\nx{y}\\z"));
}

TEST_F(RtfTest, UnicodeCharactersSkipTheirFallback) {
  // \u with one fallback byte (\uc1), with two (\uc2, a code-page pair),
  // with none, a surrogate pair, and a negative number (the signed reading).
  const QByteArray rtf =
      "{\\rtf1\\ansi\\uc1 a\\u20013?b\\uc2\\u25991\\'ce\\'c4c\\uc0\\u22270 d"
      "\\uc1\\u-10179?\\u-8694?e\\u-3?}";
  EXPECT_EQ(RtfPlainText(rtf), QStringLiteral("a中b文c图d") + QString::fromUcs4(U"\U0001F60A") +
                                   QStringLiteral("e") + QChar(0xFFFD));
}

// The document has three blocks with different alignments. The runs include a code-page pair, a
// bold coloured run, and an italic underlined run at 21.5 pt with braces, a backslash, a tab and a
// surrogate pair. It also has U+2028, é and an empty last paragraph, which must keep the block
// count at 3.
TEST_F(RtfTest, WrittenTextReadsBackToTheSameRunsAndAlignments) {
  QTextDocument d;
  QTextCursor c(&d);
  QTextCharFormat plain;
  plain.setFontFamilies({QStringLiteral("宋体")});
  plain.setFontPointSize(14);
  QTextCharFormat bold = plain;
  bold.setFontWeight(QFont::Bold);
  bold.setForeground(QColor(10, 120, 30));
  QTextCharFormat italic = plain;
  italic.setFontItalic(true);
  italic.setFontUnderline(true);
  italic.setFontPointSize(21.5);
  QTextBlockFormat centre;
  centre.setAlignment(Qt::AlignHCenter);
  c.setBlockFormat(centre);
  c.insertText(QStringLiteral("相册"), plain);
  c.insertText(QStringLiteral("标题"), bold);
  c.insertText(QStringLiteral(" {brace} \\ tab\t") + QString::fromUcs4(U"\U0001F600"), italic);
  QTextBlockFormat right;
  right.setAlignment(Qt::AlignRight);
  c.insertBlock(right);
  c.insertText(QStringLiteral("line") + QChar(0x2028) + QStringLiteral("break ") + QChar(0x00E9), plain);
  QTextBlockFormat justify;
  justify.setAlignment(Qt::AlignJustify);
  c.insertBlock(justify);  // an empty paragraph at the end

  const QByteArray written = WriteRtf(d);
  EXPECT_TRUE(written.startsWith("{\\rtf1"));
  EXPECT_TRUE(written.contains("\\'cf\\'e0\\'b2\\'e1")) << "code-page bytes for 相册";
  for (char c : written) EXPECT_TRUE(uchar(c) < 0x80) << "rich text is written in ASCII";
  QTextDocument back;
  ReadRtf(written, back);
  std::vector<Qt::Alignment> a1, a2;
  std::vector<TextRun> original = runsOf(d, &a1);
  EXPECT_EQ(runsOf(back, &a2), original) << written.constData();
  EXPECT_EQ(a2, a1);
  EXPECT_EQ(back.blockCount(), 3);

  // And once more from what was read.
  QTextDocument again;
  // A second round trip must reproduce the first written bytes exactly, so the writer gives stable
  // output for its own rich text.
  EXPECT_EQ(roundTrip(written, again), written);
}

// The stylesheet, info, \* destinations, picture data and field instruction are skipped, while the
// field result "shown" is kept. \emdash gives U+2014. \bin3 takes the three bytes "{}}" after its
// delimiting space as data, so they do not change the nesting.
TEST_F(RtfTest, UnknownWordsAndDestinationsAreSkipped) {
  const QByteArray rtf =
      "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}"
      "{\\*\\unknowndest hidden}{\\pict\\wmetafile8 0a0b}\\madeupword12 \\lang2052 "
      "{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt shown}}\\~\\emdash\\bin3 {}}after}";
  // The plain text of a document shows a no-break space as a space.
  EXPECT_EQ(RtfPlainText(rtf), QStringLiteral("shown ") + QChar(0x2014) + "after");
}

// Input that is not rich text is read as plain code-page text, with control characters dropped and
// CR LF or a lone CR becoming "\n". Extra closing braces end the document, so "more" is lost. A
// bad \' escape keeps its letters as text. Huge counts and numbers still give text, and 5000
// nested groups still read "ab".
TEST_F(RtfTest, DamagedInputGivesPlainTextAndNeverFails) {
  struct Case {
    const char* name;
    QByteArray input;
    QString text;  // the text read
  };
  const QByteArray deep = QByteArray("{\\rtf1 a") + QByteArray(5000, '{') + "deep" +
                          QByteArray(5000, '}') + "b}";
  const std::vector<Case> cases = {
      {"not rich text", "plain words", QStringLiteral("plain words")},
      {"not rich text, code page", "\xd6\xd0\xce\xc4", QStringLiteral("中文")},
      {"not rich text, control characters and line ends",
       QByteArray("{\\uc\\rtf1 a") + '\x13' + "b\r\nc\rd", QStringLiteral("{\\uc\\rtf1 ab\nc\nd")},
      {"empty", "", QString()},
      {"only the opening", "{\\rtf", QString()},
      {"unclosed group", "{\\rtf1 abc{\\b def", QStringLiteral("abcdef")},
      {"closing too often", "{\\rtf1 abc}}}more", QStringLiteral("abc")},
      {"broken byte", "{\\rtf1 a\\'zzb\\'4}", QStringLiteral("azzb4")},
      {"backslash at the end", "{\\rtf1 abc\\", QStringLiteral("abc")},
      {"huge numbers", "{\\rtf1\\fs99999999999999 a\\u99999999 ?b\\cf-5 c}", QStringLiteral("abc")},
      {"huge fallback count", "{\\rtf1 a\\uc999999999 \\u66 0123456789b}", QStringLiteral("aBb")},
      {"bin past the end", "{\\rtf1 a\\bin999999 b}", QStringLiteral("a")},
      {"font table without end", "{\\rtf1{\\fonttbl{\\f0 Arial", QString()},
      {"colour index beyond the table", "{\\rtf1{\\colortbl;\\red9;}\\cf7 x}", QStringLiteral("x")},
      {"nesting deeper than kept", deep, QStringLiteral("ab")},
      {"control characters", QByteArray("{\\rtf1 a\\u0?b\\u7?c") + '\x01' + "}", QStringLiteral("abc")},
  };
  for (const Case& c : cases) {
    QTextDocument d;
    ReadRtf(c.input, d);
    EXPECT_EQ(RtfPlainText(c.input), c.text) << c.name;
    // What was read is written so that it reads back the same.
    QTextDocument again;
    // Writing what was read and reading it back must keep the same plain text, whatever the damage
    // was.
    ReadRtf(WriteRtf(d), again);
    EXPECT_EQ(again.toPlainText(), d.toPlainText()) << c.name;
  }
}

// Only the first kMaxRtfBytes bytes are read, so "TAIL" is lost. The header bytes count towards
// the limit, which is why the expected text is slightly shorter than the limit.
TEST_F(RtfTest, InputBeyondTheLimitIsReadUpToIt) {
  QByteArray big = "{\\rtf1 ";
  big.append(QByteArray(kMaxRtfBytes, 'x'));
  big.append("TAIL}");
  const QString text = RtfPlainText(big);
  EXPECT_FALSE(text.contains(QStringLiteral("TAIL")));
  EXPECT_GT(text.size(), kMaxRtfBytes - 100);
}
