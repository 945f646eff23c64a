/*
 * Tests how RefreshPageGuides lays out and maintains six named guide objects on a FrameFixture
 * canvas. It covers the two band widths taken from resolution and scale, the exact geometry and
 * style of every guide, and the blank-page and flyleaf hints that depend on the open spread and on
 * which sides hold photo frames. It also covers the guide switch and the page outline picked
 * through MarkSelectedSide. Each test sets session fields first, then refreshes, then reads object
 * properties back by name, so every check shows what a refresh leaves on the canvas.
 */
#include "editor/page_guides.h"
#include "frame_fixture.h"

#include <gtest/gtest.h>

using namespace vtl::editor;
using vtl::test::FrameFixture;

namespace {

using Pairs = QList<std::pair<QString, QString>>;

// The object's properties, without its "VISIBLE" and "TEXT" (the rules set those).
Pairs geometryAndStyle(const vtl::canvas::LayeredImage& canvas, const char* name) {
  // A negative index means no object has that name; the empty list then differs from any expected
  // list, so the comparison fails instead of reading a bad object.
  const int index = canvas.findObject(QString::fromLatin1(name));
  if (index < 0) return {};
  Pairs out;
  // Properties are appended in the object's own order and QList equality is ordered, so the
  // expected lists below also fix the order in which the guides store their properties.
  for (const auto& [key, value] : canvas.object(index).properties()) {
    if (key != QLatin1String("VISIBLE") && key != QLatin1String("TEXT")) out.append({key, value});
  }
  return out;
}

// The object is looked up by name on every call, so the value reflects objects found again or
// rewritten by a later refresh.
QString property(const vtl::canvas::LayeredImage& canvas, const char* name, const char* key) {
  return canvas.objectProperty(canvas.findObject(QString::fromLatin1(name)), QString::fromLatin1(key));
}

}  // namespace

TEST(PageGuides, BandWidths) {
  struct Case { int res; double scale; int c, b; };
  const Case cases[] = {
      {254, 2.0, 50, 16},  // 100 px per cm / 2; six millimetres = 30, 30 / 2 + 1
      {254, 1.0, 100, 31},
      {300, 2.5, 47, 15},  // 47.24 -> 47; 0.6 x 47.24 = 28.35 -> 28, 15
      {254, 4.0, 25, 8},   // 0.6 x 25 = 15; 15 / 2 + 1 = 8.5 goes to the even 8
      {0, 2.0, 0, 1},
      {254, 0.0, 100, 31},  // no scale yet counts as 1
  };
  // Each row checks both values on its own, and the streamed inputs name the failing row; the
  // zero-resolution row gives 0 for the first value but still 1 for the second.
  for (const Case& c : cases) {
    const GuideBands bands = GuideBandsOf(c.res, c.scale);
    EXPECT_EQ(bands.c, c.c) << c.res << " " << c.scale;
    EXPECT_EQ(bands.b, c.b) << c.res << " " << c.scale;
  }
}

TEST(PageGuides, EveryGuideWithItsPropertiesForRes254AndScale2) {
  FrameFixture f(1000, 800, 254, 2.0);  // c = 50, b = 16, margin inset 6
  RefreshPageGuides(f.s);
  const auto& canvas = f.s.canvas;
  // PENWIDTH 16 equals the second band value for 254 and 2.0; the 1989 by 789 box is the 2000 by
  // 800 spread less 6 on each side plus one (2000 - 12 + 1, 800 - 12 + 1). The list has no
  // BRUSHCOLOR, so the margin must not carry that property at all.
  const Pairs margin = {{"NAME", "Margin"}, {"KIND", "2"}, {"LEFT", "6"}, {"TOP", "6"},
                        {"WIDTH", "1989"}, {"HEIGHT", "789"}, {"PENCOLOR", "200,200,200"},
                        {"TRANSPARENCY", "200"}, {"PENSTYLE", "0"}, {"BRUSHSTYLE", "1"},
                        {"PENWIDTH", "16"}};
  EXPECT_EQ(geometryAndStyle(canvas, "Margin"), margin);
  // The centre band runs from 950 to 1050, 50 on each side of the page join at x = 1000, which is
  // twice the first band value; unlike the margin it carries a BRUSHCOLOR.
  const Pairs centre = {{"NAME", "MarginCenter"}, {"KIND", "2"}, {"LEFT", "950"}, {"TOP", "0"},
                        {"WIDTH", "100"}, {"HEIGHT", "800"}, {"PENCOLOR", "200,200,200"},
                        {"BRUSHCOLOR", "200,200,200"}, {"TRANSPARENCY", "150"},
                        {"PENSTYLE", "2"}, {"BRUSHSTYLE", "0"}, {"PENWIDTH", "2"}};
  EXPECT_EQ(geometryAndStyle(canvas, "MarginCenter"), centre);
  // Side 0 is the left page and side 1 the right; each page is 1000 wide, so right-hand objects
  // start at x = 1000.
  for (int side : {0, 1}) {
    const QString name = QStringLiteral("PageInfo%1").arg(side);
    // A hint box covers its whole page, and its FONTHEIGHT of 16 matches the second band value.
    const Pairs hint = {{"NAME", name}, {"KIND", "6"}, {"LEFT", side ? "1000" : "0"}, {"TOP", "0"},
                        {"WIDTH", "1000"}, {"HEIGHT", "800"}, {"PENCOLOR", "100,100,100"},
                        {"BRUSHCOLOR", "240,240,240"}, {"TRANSPARENCY", "255"},
                        {"PENSTYLE", "6"}, {"BRUSHSTYLE", "0"}, {"PENWIDTH", "1"},
                        {"FONTHEIGHT", "16"}, {"FONTBOLD", "0"}, {"TEXTALIGN", "2"},
                        {"FONTQUALITY", "0"}, {"FONTUNDERLINE", "1"}};
    EXPECT_EQ(geometryAndStyle(canvas, name.toLatin1().constData()), hint);
    // Outlines sit 2 in from the page's top-left corner and are 2 smaller (998 by 798), so they
    // still reach the page's right and bottom edges.
    const Pairs outline = {{"NAME", side ? "PageRight" : "PageLeft"}, {"KIND", "2"},
                           {"LEFT", side ? "1002" : "2"}, {"TOP", "2"}, {"WIDTH", "998"},
                           {"HEIGHT", "798"}, {"PENCOLOR", "152,203,50"}, {"TRANSPARENCY", "255"},
                           {"PENSTYLE", "0"}, {"BRUSHSTYLE", "1"}, {"PENWIDTH", "4"}};
    EXPECT_EQ(geometryAndStyle(canvas, side ? "PageRight" : "PageLeft"), outline);
    // Both outlines are created hidden; a refresh alone never shows one.
    EXPECT_EQ(property(canvas, side ? "PageRight" : "PageLeft", "VISIBLE"), "0");
  }
  // The six objects are Margin, MarginCenter, PageInfo0, PageInfo1, PageLeft and PageRight.
  EXPECT_EQ(canvas.objectCount(), 6);
  RefreshPageGuides(f.s);  // found by name, never made twice
  EXPECT_EQ(canvas.objectCount(), 6);
}

// A side that holds a photo frame hides its hint; the left page of spread 1 is the exception and
// shows the flyleaf hint even when it holds a frame.
TEST(PageGuides, HintsFollowTheEmptySidesAndTheFlyleaf) {
  struct Case { int spread; bool frameLeft, frameRight; const char* left; const char* right; };
  // "B" blank-page hint shown, "F" flyleaf hint shown, "-" hidden.
  const Case cases[] = {
      {2, false, false, "B", "B"}, {2, true, false, "-", "B"}, {2, false, true, "B", "-"},
      {2, true, true, "-", "-"},   {1, false, false, "F", "B"}, {1, false, true, "F", "-"},
      {1, true, true, "F", "-"},   {0, false, true, "B", "-"},
  };
  for (const Case& c : cases) {
    // Each row builds a fresh fixture, so no frame or hint left by an earlier row is carried over.
    FrameFixture f;
    f.s.currentSpread = c.spread;
    if (c.frameLeft) f.addPhotoFrame(0, QRect(10, 10, 100, 100));
    if (c.frameRight) f.addPhotoFrame(1, QRect(1010, 10, 100, 100));
    RefreshPageGuides(f.s);
    // Any text other than the two known hints maps to "?", so an unexpected text fails the
    // comparison instead of matching a row.
    auto state = [&](const char* name) -> std::string {
      // Visibility is checked before text: a hidden hint reports "-" whatever text it still holds.
      if (property(f.s.canvas, name, "VISIBLE") == "0") return "-";
      const QString text = property(f.s.canvas, name, "TEXT");
      return text == BlankPageHint() ? "B" : text == FlyleafPageHint() ? "F" : "?";
    };
    EXPECT_EQ(state("PageInfo0"), c.left) << c.spread << c.frameLeft << c.frameRight;
    EXPECT_EQ(state("PageInfo1"), c.right) << c.spread << c.frameLeft << c.frameRight;
  }
}

TEST(PageGuides, MarginsFollowTheGuideSwitch) {
  FrameFixture f;
  RefreshPageGuides(f.s);
  EXPECT_EQ(property(f.s.canvas, "Margin", "VISIBLE"), "1");
  // The switch is only applied by the refresh that follows.
  f.s.guidesVisible = false;
  RefreshPageGuides(f.s);
  EXPECT_EQ(property(f.s.canvas, "Margin", "VISIBLE"), "0");
  EXPECT_EQ(property(f.s.canvas, "MarginCenter", "VISIBLE"), "0");
  EXPECT_EQ(property(f.s.canvas, "PageInfo0", "VISIBLE"), "1");  // hints are not guides
}

TEST(PageGuides, MarkSelectedSide) {
  FrameFixture f;
  struct Step { bool shown; int side; const char* left; const char* right; int selected; };
  // The rows run in order on one fixture. With shown false both outlines hide and selectedSide
  // reads 0, not the 1 that was passed; with the out-of-range side 7 neither outline shows and
  // selectedSide again reads 0.
  const Step steps[] = {{true, 1, "0", "1", 1}, {true, 0, "1", "0", 0},
                        {false, 1, "0", "0", 0}, {true, 7, "0", "0", 0}};
  for (const Step& step : steps) {
    MarkSelectedSide(f.s, step.shown, step.side);
    EXPECT_EQ(property(f.s.canvas, "PageLeft", "VISIBLE"), step.left);
    EXPECT_EQ(property(f.s.canvas, "PageRight", "VISIBLE"), step.right);
    EXPECT_EQ(f.s.selectedSide, step.selected);
  }
  RefreshPageGuides(f.s);  // a refresh keeps the outline the user chose
  MarkSelectedSide(f.s, true, 1);
  RefreshPageGuides(f.s);
  // Because the chosen right outline survives this refresh, a refresh must not reset outline
  // visibility to the hidden state it gives at creation.
  EXPECT_EQ(property(f.s.canvas, "PageRight", "VISIBLE"), "1");
}

TEST(PageGuides, BlankPageHintNamesTheTemplateListOnTheLeftEvenOnOlderPages) {
  FrameFixture f;
  f.s.currentSpread = 2;
  RefreshPageGuides(f.s);
  // A page saved before carries the hint that named the other side.
  const int left = f.s.canvas.findObject(QStringLiteral("PageInfo0"));
  ASSERT_GE(left, 0);
  // The stored text differs from the current blank-page hint in the one character naming the side
  // of the template list.
  f.s.canvas.setObjectProperty(left, QStringLiteral("TEXT"),
                               QStringLiteral("空白页面，请从右侧模板列表拖入模板或从照片列表拖入照片"));
  RefreshPageGuides(f.s);
  // After the refresh both hints carry the current text, so an existing hint's text is rewritten
  // on every refresh and not only when the hint is first created.
  for (const char* name : {"PageInfo0", "PageInfo1"}) {
    EXPECT_EQ(property(f.s.canvas, name, "TEXT"),
              QStringLiteral("空白页面，请从左侧模板列表拖入模板或从照片列表拖入照片"))
        << name;
  }
}
