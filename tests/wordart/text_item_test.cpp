// Text items: settings kept in the frame record, and the pictures rendered
// for plain text and word art.
#include "wordart/plain_text_look.h"
#include "wordart/rtf_reader.h"
#include "wordart/text_item.h"
#include "wordart/text_layout.h"

#include "support/gui_application.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

using namespace vtl::wordart;
using vtl::editor::FrameRecord;

namespace {

// Builds word-art settings in a fixed family and size; PlainTextRtf is called last, once family
// and size are set on s, so the rich text is made from the finished settings.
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
  // Counts pixels with alpha of at least 128 and divides by the pixel total; the total is formed
  // in qint64 so width times height cannot overflow int on a large picture.
  qint64 covered = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) covered += qAlpha(picture.pixel(x, y)) >= 128;
  }
  return double(covered) / (qint64(picture.width()) * picture.height());
}

// Pixels whose straight colour is within 40 of `colour` in every channel,
// counted where the alpha is at least `minAlpha`.
int pixelsNear(const QImage& picture, QRgb colour, int minAlpha = 200) {
  int count = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      // The picture's pixels are unpremultiplied first, so a half-transparent red edge is compared
      // as red rather than as a darker colour; only pixels at or above minAlpha are counted at
      // all.
      const QRgb p = qUnpremultiply(picture.pixel(x, y));
      if (qAlpha(p) >= minAlpha && std::abs(qRed(p) - qRed(colour)) <= 40 &&
          std::abs(qGreen(p) - qGreen(colour)) <= 40 && std::abs(qBlue(p) - qBlue(colour)) <= 40) {
        ++count;
      }
    }
  }
  return count;
}

QImage render(const TextItemSettings& s, double scale = 1.0) {
  // Text is rendered with the application's fonts, so the GUI application is set up before each
  // render; a failed render is reported but its (possibly null) picture is still returned to the
  // caller.
  vtl::test::EnsureGuiApplication();
  const RenderedTextItem r = RenderTextItem(s, scale);
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
  return r.picture;
}

}  // namespace

// Checks the record's field numbers one by one: 2 holds the kind (5 for word art), booleans are
// kept as -1 and 0, fit alignment as 3, and colours packed as red + 256 × green + 65536 × blue,
// e.g. (10, 20, 30) gives 10 + 5120 + 1966080 = 1971210.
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

// Plain text writes kind 2 and the rich text; the family set on s is not written, so field 30
// keeps the record's default.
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

  // The same record is written again with empty text: field 4 drops from 1 to 0, so it follows the
  // current text rather than keeping the earlier value.
  s.rtf = PlainTextRtf(QString(), s);
  WriteTextItemSettings(s, record);
  EXPECT_EQ(record.number(4), 0);
}

// The cases cover all four bold and italic pairs, sizes from 9 to 120, every alignment and a
// two-line caption with Chinese characters, each read back only from the rich text.
TEST(TextItemRecord, PlainTextReadsItsLookFromItsRichText) {
  // The record of plain text keeps only the rich text: what the editor
  // shows again must come from there, not from the record's defaults.
  const struct {
    const char* family;
    int size;
    bool bold, italic;
    quint32 colour;
    int alignment;
  } cases[] = {
      {"DejaVu Sans", 38, true, false, WindowsColour(255, 105, 180), kTextAlignCentre},
      {"Liberation Serif", 9, false, true, WindowsColour(0, 0, 0), kTextAlignLeft},
      {"Noto Sans CJK SC", 120, true, true, WindowsColour(10, 200, 30), kTextAlignRight},
      {"Liberation Sans", 16, false, false, WindowsColour(1, 2, 3), kTextAlignFit},
  };
  for (const auto& c : cases) {
    TextItemSettings s;
    s.fontFamily = QString::fromUtf8(c.family);
    s.fontSize = c.size;
    s.bold = c.bold;
    s.italic = c.italic;
    s.textColour = c.colour;
    s.alignment = c.alignment;
    s.rtf = PlainTextRtf(QStringLiteral("粉色的字\nsecond"), s);
    FrameRecord record;
    WriteTextItemSettings(s, record);
    const TextItemSettings back = ReadTextItemSettings(record);
    EXPECT_FALSE(back.wordArt);
    EXPECT_EQ(back.rtf, s.rtf);
    EXPECT_EQ(back.fontFamily, s.fontFamily);
    EXPECT_EQ(back.fontSize, c.size) << c.family;
    EXPECT_EQ(back.bold, c.bold) << c.family;
    EXPECT_EQ(back.italic, c.italic) << c.family;
    EXPECT_EQ(back.textColour, c.colour) << c.family;
    EXPECT_EQ(back.alignment, c.alignment) << c.family;
  }

  // Nothing to read: the record's values stay.
  FrameRecord empty;
  // Only the kind is set: with no rich text to read, ReadTextItemSettings keeps the record's Arial
  // at 16.
  empty.setNumber(2, 2);
  const TextItemSettings none = ReadTextItemSettings(empty);
  EXPECT_EQ(none.fontFamily, QStringLiteral("Arial"));
  EXPECT_EQ(none.fontSize, 16);
  TextItemSettings untouched;
  // Input that is not rich text makes ReadPlainTextLook return false and leave the settings equal
  // to a default-made TextItemSettings.
  EXPECT_FALSE(ReadPlainTextLook("not rich text", untouched));
  EXPECT_EQ(untouched, TextItemSettings());
}

// Whatever family is chosen must list Simplified Chinese among its writing systems; the exact name
// is checked only when Noto Sans CJK SC is installed.
TEST(TextItemSettingsTest, NewItemsDefaultToAFamilyThatWritesChinese) {
  vtl::test::EnsureGuiApplication();  // the font list
  const QString family = DefaultTextFontFamily();
  EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese))
      << family.toStdString();
  // Set-up installs Noto CJK: it is the first choice.
  if (QFontDatabase::hasFamily(QStringLiteral("Noto Sans CJK SC"))) {
    EXPECT_EQ(family, QStringLiteral("Noto Sans CJK SC"));
  }
}

TEST(TextItemRender, WordArtAndPlainTextGivePicturesWithTransparency) {
  vtl::test::EnsureGuiApplication();
  // Both the word-art and the plain-text path must draw something with transparency: between 0.5 %
  // and 60 % of the pixels covered, so neither a blank nor a filled canvas passes.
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
  // Two spaces are not an error: ok() is true and the picture is null.
  const RenderedTextItem r = RenderTextItem(wordArt(QStringLiteral("  ")), 1.0);
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.picture.isNull());
}

// Styles 0 and 1 must give identical pictures, while style 4 must differ, so the comparison can
// tell styles apart.
TEST(TextItemRender, StyleOneGivesTheSamePictureAsStyleZero) {
  TextItemSettings s = wordArt(QStringLiteral("Same guides"));
  s.style = 0;
  const QImage zero = render(s);
  s.style = 1;
  const QImage one = render(s);
  ASSERT_FALSE(zero.isNull());
  EXPECT_EQ(one, zero);
  s.style = 4;  // an arch is another picture
  EXPECT_NE(render(s), zero);
}

// Red text with a green outline: width 0 must leave no green pixels, width 3 must add more than
// 200 of them.
TEST(TextItemRender, OutlineWidthZeroHasNoPenAndThreeDrawsItInTheOutlineColour) {
  TextItemSettings s = wordArt(QStringLiteral("Outline"));
  s.fontSize = 40;
  s.textColour = WindowsColour(220, 0, 0);
  s.outlineColour = WindowsColour(0, 200, 0);
  s.outlineWidth = 0;
  const QImage none = render(s);
  s.outlineWidth = 3;
  const QImage three = render(s);
  EXPECT_EQ(pixelsNear(none, qRgb(0, 200, 0)), 0);
  EXPECT_GT(pixelsNear(none, qRgb(220, 0, 0)), 200);
  EXPECT_GT(pixelsNear(three, qRgb(0, 200, 0)), 200);
  // The pen widens the text: more of the picture is covered.
  EXPECT_GT(coveredShare(three), coveredShare(none));
}

// Only fit is translated, to the engine's flag value 4; left, right and centre are passed
// unchanged.
TEST(TextItemRender, FitIsTheEnginesFitFlagAndOtherAlignmentsPassAsTheyAre) {
  EXPECT_EQ(WordArtAlignment(kTextAlignFit), kAlignFit);
  EXPECT_EQ(kAlignFit, 4);
  for (int a : {kTextAlignLeft, kTextAlignRight, kTextAlignCentre}) EXPECT_EQ(WordArtAlignment(a), a);
  // Two lines of different length: fit stretches the short one, left does not.
  TextItemSettings s = wordArt(QStringLiteral("a long first line\nshort"));
  s.alignment = kTextAlignFit;
  const QImage fit = render(s);
  s.alignment = kTextAlignLeft;
  // With "short" stretched to the width of the first line, the fitted picture covers more of its
  // area than the left-aligned one.
  EXPECT_GT(coveredShare(fit), coveredShare(render(s)));
}

TEST(TextItemRender, TheShadowIsABlurOfTheTextInItsColourMovedByItsWidth) {
  TextItemSettings s = wordArt(QStringLiteral("Shadow"));
  s.fontSize = 40;
  const QImage plain = render(s);
  s.shadowWidth = 6;
  s.shadowColour = WindowsColour(0, 0, 255);
  const QImage shadowed = render(s);
  // The canvas grows by at least half the font size; the shadow needs twice its width.
  EXPECT_EQ(shadowed.size(), plain.size());
  // Only pixels where the unshadowed picture is fully transparent are examined, so every counted
  // pixel belongs to the shadow; seen keeps each distinct alpha once.
  int softLevels = 0;
  QList<int> seen;
  int blueOnly = 0;
  for (int y = 0; y < shadowed.height(); ++y) {
    for (int x = 0; x < shadowed.width(); ++x) {
      const QRgb p = shadowed.pixel(x, y);
      if (qAlpha(plain.pixel(x, y)) != 0 || qAlpha(p) == 0) continue;
      // Where the text is not: only the shadow, blue, of soft alphas.
      const QRgb straight = qUnpremultiply(p);
      if (qBlue(straight) > 200 && qRed(straight) < 30 && qGreen(straight) < 30) ++blueOnly;
      if (qAlpha(p) < 255 && !seen.contains(qAlpha(p))) {
        seen.append(qAlpha(p));
        ++softLevels;
      }
    }
  }
  EXPECT_GT(blueOnly, 200);
  // More than 20 distinct alphas below 255 is what separates a blurred shadow from a hard-edged
  // copy.
  EXPECT_GT(softLevels, 20) << "a blur fades through many alphas";
}

TEST(TextItemRender, SizesFollowTheScaleAndTheOpacityIsNotInThePicture) {
  TextItemSettings s = wordArt(QStringLiteral("Scale"));
  s.opacity = 60;  // the layer's transparency
  const QImage one = render(s, 1.0);
  // At scale 2 each side must be about twice as long, within 4 pixels for rounding.
  const QImage two = render(s, 2.0);
  EXPECT_NEAR(two.width(), 2 * one.width(), 4);
  EXPECT_NEAR(two.height(), 2 * one.height(), 4);
  // Opacity 60 is set, yet more than 50 pixels must be fully opaque: the layer applies the opacity
  // later, not the picture.
  int opaque = 0;
  for (int y = 0; y < one.height(); ++y) {
    for (int x = 0; x < one.width(); ++x) opaque += qAlpha(one.pixel(x, y)) == 255;
  }
  EXPECT_GT(opaque, 50);
}

TEST(TextItemRender, TooMuchTextIsAnErrorNotAPicture) {
  vtl::test::EnsureGuiApplication();
  struct Case {
    const char* name;
    bool wordArt;
    int characters;
    int fontSize;
  };
  // One case per limit: word art one character past its maximum, 150 characters at the largest
  // font size, and plain text one character past its maximum; each must give an error and a null
  // picture.
  for (const Case& c : {Case{"word art longer than a title", true, kMaxWordArtCharacters + 1, 16},
                        Case{"word art wider than a picture", true, 150, kMaxTextFontSize},
                        Case{"plain text beyond the limit", false, kMaxPlainTextCharacters + 1, 16}}) {
    // The kind and size of the case are set before PlainTextRtf, so the rich text is built with
    // them.
    TextItemSettings s = wordArt(QString());
    s.wordArt = c.wordArt;
    s.fontSize = c.fontSize;
    s.rtf = PlainTextRtf(QString(c.characters, QLatin1Char('W')), s);
    const RenderedTextItem r = RenderTextItem(s, 1.0);
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_TRUE(r.picture.isNull()) << c.name;
  }
}

// Every out-of-range value is brought inside the controls: size 100000 to kMaxTextFontSize,
// alignment 9 to fit, outline -4 to 0, opacity 999 to 255, style 12 to 0 and an empty family to a
// non-empty one.
TEST(TextItemSettingsTest, ValuesOutsideTheControlsAreBroughtIn) {
  FrameRecord record;
  record.setNumber(2, 5);
  record.setNumber(31, 100000);
  record.setNumber(35, 9);
  record.setNumber(39, -4);
  record.setNumber(40, 999);
  record.setNumber(kFrameWordArtStyle, 12);
  record.setText(30, QString());
  const TextItemSettings s = ReadTextItemSettings(record);
  EXPECT_TRUE(s.wordArt);
  EXPECT_EQ(s.fontSize, kMaxTextFontSize);
  EXPECT_EQ(s.alignment, kTextAlignFit);
  EXPECT_EQ(s.outlineWidth, 0);
  EXPECT_EQ(s.opacity, 255);
  EXPECT_EQ(s.style, 0);
  EXPECT_FALSE(s.fontFamily.isEmpty());
  EXPECT_TRUE(s.rtf.isEmpty());  // "V22" of a record that never held text reads "0"
}
