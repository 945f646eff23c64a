// What a pick in the colour picker does, without a window: the field and
// bar maths, the pictures, the number-box rule and the style record.
#include "photoedit/colour_pick.h"
#include "photoedit/frame_style.h"

#include <gtest/gtest.h>

using namespace vtl::photoedit;

TEST(ColourPick, FieldPicksGiveHueAndSaturation) {
  struct Case {
    int x, y;
    double hue, saturation;
  } cases[] = {
      {0, 0, -1, 1},             // left edge: magenta, full saturation at the top
      {40, 0, 0, 1},             // red column
      {239, 255, 4.975, 1 / 128.0},
      {120, 1, 2, 1},            // rows 0 and 1 are one cell
      {120, 2, 2, 127 / 128.0},
  };
  for (const Case& c : cases) {
    ColourPickState state;
    ASSERT_TRUE(state.pickField(c.x, c.y));
    EXPECT_DOUBLE_EQ(state.hue(), c.hue) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(state.saturation(), c.saturation) << c.x << "," << c.y;
    EXPECT_EQ(state.fieldPointer(), QPoint(c.x, c.y));
  }
  ColourPickState state;
  EXPECT_EQ((state.pickField(40, 0), state.fieldTag()), QStringLiteral("h0:s1"));
  EXPECT_EQ((state.pickField(20, 64), state.fieldTag()), QStringLiteral("h-0.5:s0.75"));
  for (const QPoint outside : {QPoint(-1, 0), QPoint(240, 0), QPoint(0, -1), QPoint(0, 256)}) {
    EXPECT_FALSE(state.pickField(outside.x(), outside.y()));
  }
  EXPECT_EQ(state.fieldTag(), QStringLiteral("h-0.5:s0.75"));
}

TEST(ColourPick, FieldBeforeTheBarChangesOnlyTheBar) {
  ColourPickState state;
  const QRgb before = state.colour();
  ASSERT_TRUE(state.pickField(40, 0));
  EXPECT_EQ(state.colour(), before);
  EXPECT_TRUE(state.barTag().isEmpty());
  EXPECT_FALSE(state.barPicked());

  // The bar gives L = 1 - y / height and the colour follows the field.
  ASSERT_TRUE(state.pickBar(128, 256));
  EXPECT_EQ(state.barTag(), QStringLiteral("0.5"));
  EXPECT_EQ(state.colour(), qRgb(255, 0, 0));
  EXPECT_DOUBLE_EQ(state.barPointer(), 0.5);

  // From now on a field pick recomputes the colour at once.
  ASSERT_TRUE(state.pickField(200, 0));  // H = 4: blue
  EXPECT_EQ(state.colour(), qRgb(0, 0, 255));
  ASSERT_TRUE(state.pickBar(0, 256));
  EXPECT_EQ(state.colour(), qRgb(255, 255, 255));
  EXPECT_FALSE(state.pickBar(256, 256));
  EXPECT_FALSE(state.pickBar(-1, 256));
  EXPECT_EQ(state.colour(), qRgb(255, 255, 255));
}

TEST(ColourPick, BoxesMoveTagsAndPointersToTheColour) {
  ColourPickState state;
  state.open(qRgb(0, 0, 255));
  EXPECT_EQ(state.colour(), qRgb(0, 0, 255));
  EXPECT_EQ(state.fieldTag(), QStringLiteral("h4:s1"));
  EXPECT_EQ(state.barTag(), QStringLiteral("0.5"));
  EXPECT_EQ(state.fieldPointer(), QPoint(200, 0));
  EXPECT_DOUBLE_EQ(state.barPointer(), 0.5);

  state.setBoxes(qRgb(255, 255, 255));
  EXPECT_EQ(state.colour(), qRgb(255, 255, 255));
  EXPECT_EQ(state.fieldPointer(), QPoint(40, 255));  // grey: bottom of the field
  EXPECT_DOUBLE_EQ(state.barPointer(), 0.0);

  // A field pick now keeps the colour's own lightness.
  state.setBoxes(qRgb(64, 0, 32));  // H -0.5, S 1, L 32/255
  ASSERT_TRUE(state.pickField(120, 0));  // green, full saturation
  EXPECT_EQ(state.colour(), HlsToRgb(2, 1, 32 / 255.0));
}

TEST(ColourPick, FieldPictureIsMadeOfCells) {
  const QImage field = HueSaturationField();
  ASSERT_EQ(field.size(), QSize(240, 256));
  EXPECT_EQ(field.pixel(0, 0), qRgb(255, 0, 255));
  EXPECT_EQ(field.pixel(40, 0), qRgb(255, 0, 0));
  EXPECT_EQ(field.pixel(200, 1), qRgb(0, 0, 255));
  for (int x : {0, 57, 133, 239}) {
    for (int y = 0; y < 256; y += 2) {
      ASSERT_EQ(field.pixel(x, y), field.pixel(x, y + 1)) << x << "," << y;
      const QRgb expected = HlsToRgb((x - 40) / 40.0, (128 - y / 2) / 128.0, 0.5);
      ASSERT_EQ(field.pixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST(ColourPick, LightnessBarHas256Bands) {
  const QImage bar = LightnessBar(0, 1, 5);
  ASSERT_EQ(bar.size(), QSize(5, 256));
  EXPECT_EQ(bar.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(bar.pixel(4, 255), qRgb(0, 0, 0));
  EXPECT_EQ(bar.pixel(2, 128), HlsToRgb(0, 1, 127 / 255.0));
  EXPECT_EQ(bar.pixel(0, 128), bar.pixel(4, 128));
}

TEST(ColourPick, NumberBoxRule) {
  struct Case {
    const char* typed;
    int lastValid;
    const char* shown;
    int taken;  // -1: nothing taken
  } cases[] = {
      {"0", 9, "0", 0},
      {"255", 9, "255", 255},
      {"007", 9, "7", 7},        // rewritten as the whole number
      {"300", 30, "30", -1},     // above 255: the last valid value again
      {"256", 128, "128", -1},
      {"", 42, "", -1},          // empty: left as it is
      {"1a", 42, "42", -1},
      {"-5", 42, "42", -1},
      {"99999999999999999999", 7, "7", -1},
  };
  for (const Case& c : cases) {
    const NumberBoxEdit edit = EditNumberBox(QString::fromLatin1(c.typed), c.lastValid);
    EXPECT_EQ(edit.text, QString::fromLatin1(c.shown)) << c.typed;
    EXPECT_EQ(edit.taken.value_or(-1), c.taken) << c.typed;
  }
  for (QChar key : {QChar(u'0'), QChar(u'9'), QChar(u'\b')}) EXPECT_TRUE(IsNumberBoxKey(key));
  for (QChar key : {QChar(u'a'), QChar(u'-'), QChar(u' '), QChar(u'.'), QChar(u'５')}) {
    EXPECT_FALSE(IsNumberBoxKey(key)) << int(key.unicode());
  }
}

TEST(ColourPick, ColourNumbersAsTheBoxesReadThem) {
  EXPECT_EQ(RgbOfColourNumber(0x123456), qRgb(0x56, 0x34, 0x12));
  EXPECT_EQ(RgbOfColourNumber(255), qRgb(255, 0, 0));
  EXPECT_EQ(RgbOfColourNumber(0x7F00FF00), qRgb(0, 255, 0));  // high byte ignored
  EXPECT_EQ(ColourNumberOfRgb(qRgb(0x56, 0x34, 0x12)), 0x123456);
}

TEST(ColourPick, StyleRecordTakesThePickedColourForItsKey) {
  const FrameStyle style{qRgb(1, 2, 3), qRgb(4, 5, 6)};
  EXPECT_EQ(WithPickedColour(style, QStringLiteral("COLORBORDER"), qRgb(9, 9, 9)),
            (FrameStyle{qRgb(9, 9, 9), qRgb(4, 5, 6)}));
  EXPECT_EQ(WithPickedColour(style, QStringLiteral("COLORSHADOW"), qRgba(9, 9, 9, 0)),
            (FrameStyle{qRgb(1, 2, 3), qRgb(9, 9, 9)}));
  EXPECT_EQ(WithPickedColour(style, QStringLiteral("TEXTCOLOR"), qRgb(9, 9, 9)), style);
  EXPECT_EQ(WithPickedColour(style, QStringLiteral("colorborder"), qRgb(9, 9, 9)), style);
  EXPECT_TRUE(CarriesFrameStyle(QStringLiteral("COLORSHADOW")));
  EXPECT_FALSE(CarriesFrameStyle(QString()));
}

TEST(ColourPick, BlackOrWhiteOpensTheBarAtMidLightness) {
  // Black or white has no hue: a click in the field must give the hue
  // clicked, not the caller's black or white again.
  const struct {
    QRgb opened;
    QPoint field;
    QRgb picked;
  } cases[] = {
      {qRgb(0, 0, 0), {40, 0}, qRgb(255, 0, 0)},
      {qRgb(255, 255, 255), {200, 0}, qRgb(0, 0, 255)},
  };
  for (const auto& c : cases) {
    ColourPickState state;
    state.open(c.opened);
    EXPECT_EQ(state.colour(), c.opened);  // the swatch keeps the caller's colour
    EXPECT_EQ(state.barTag(), QStringLiteral("0.5"));
    EXPECT_DOUBLE_EQ(state.barPointer(), 0.5);
    ASSERT_TRUE(state.pickField(c.field.x(), c.field.y()));
    EXPECT_EQ(state.colour(), c.picked) << qRed(c.opened);
  }
  // Any other colour keeps its own lightness.
  ColourPickState dark;
  dark.open(qRgb(10, 0, 0));
  EXPECT_DOUBLE_EQ(*dark.lightness(), 5 / 255.0);
}
