/*
 * Builds and updates the spread's guides as named drawing objects on the session canvas.
 * EnsurePageGuides creates any missing guide and rewrites the geometry and style of all six from
 * GuideBandsOf and the page size. RefreshPageGuides and MarkSelectedSide both call it first, so
 * the guides exist before their VISIBLE or TEXT is changed. Visibility is set only when a guide is
 * created or by those two functions.
 */
#include "editor/page_guides.h"

#include "editor/frames.h"
#include "platform/rounding.h"

#include <initializer_list>
#include <utility>

namespace vtl::editor {
namespace {

using platform::roundHalfEven;
using Pairs = std::initializer_list<std::pair<const char*, QString>>;

QString num(int value) { return QString::number(value); }

// The guide named `name`, created (with `visibleWhenNew`) when missing; then
// every pair of `properties` set on it.
int ensureGuide(canvas::LayeredImage& canvas, const QString& name, bool visibleWhenNew,
                Pairs properties) {
  // VISIBLE is written only when the guide is first created, so a later call keeps whatever the
  // refresh functions set. NAME and the listed properties are written on every call.
  int index = canvas.findObject(name);
  if (index < 0) {
    index = canvas.createObject(name);
    canvas.setObjectProperty(index, QStringLiteral("VISIBLE"), visibleWhenNew ? "1" : "0");
  }
  canvas.setObjectProperty(index, QStringLiteral("NAME"), name);
  for (const auto& [key, value] : properties) {
    canvas.setObjectProperty(index, QString::fromLatin1(key), value);
  }
  return index;
}

void setVisible(canvas::LayeredImage& canvas, const char* name, bool visible) {
  const int index = canvas.findObject(QString::fromLatin1(name));
  // A guide that is not on the canvas is skipped without error, and setHint does the same.
  if (index >= 0) canvas.setObjectProperty(index, QStringLiteral("VISIBLE"), visible ? "1" : "0");
}

void setHint(canvas::LayeredImage& canvas, const char* name, bool shown, const QString& text) {
  const int index = canvas.findObject(QString::fromLatin1(name));
  if (index < 0) return;
  canvas.setObjectProperty(index, QStringLiteral("TEXT"), text);
  canvas.setObjectProperty(index, QStringLiteral("VISIBLE"), shown ? "1" : "0");
}

}  // namespace

QString BlankPageHint() {
  return QStringLiteral("空白页面，请从左侧模板列表拖入模板或从照片列表拖入照片");
}

QString FlyleafPageHint() { return QStringLiteral("扉页，沐朗乐相册书由此开始！"); }

GuideBands GuideBandsOf(int res, double displayScale) {
  // Example with Res 300 and scale 1: c = round(118.11) = 118. For b, 0.6 x 300 / 2.54 = 70.87
  // rounds to 71, and 71 / 2 + 1 = 36.5 rounds half to even to 36.
  const double scale = displayScale > 0 ? displayScale : 1.0;
  GuideBands bands;
  bands.c = roundHalfEven(res / 2.54 / scale);
  bands.b = roundHalfEven(roundHalfEven(0.6 * res / 2.54 / scale) / 2.0 + 1);
  return bands;
}

GuideBands GuideBandsOf(const AlbumSession& s) { return GuideBandsOf(s.record.Res, s.displayScale); }

void EnsurePageGuides(AlbumSession& s) {
  canvas::LayeredImage& canvas = s.canvas;
  const int w = s.pageWidth(), h = s.pageHeight();
  const auto [c, b] = GuideBandsOf(s);
  // With b = 36 the inset is 36 / 2 - 2 = 16 pixels on every side of the spread.
  const int inset = roundHalfEven(b / 2.0 - 2);
  const QString grey = QStringLiteral("200,200,200");

  ensureGuide(canvas, kGuideMargin, true,
              {{"KIND", num(2)}, {"LEFT", num(inset)}, {"TOP", num(inset)},
               {"WIDTH", num(2 * w - 2 * inset + 1)}, {"HEIGHT", num(h - 2 * inset + 1)},
               {"PENCOLOR", grey}, {"TRANSPARENCY", num(200)}, {"PENSTYLE", num(0)},
               {"BRUSHSTYLE", num(1)}, {"PENWIDTH", num(b)}});
  // A band 2c wide centred on the fold at x = w, from w - c to w + c, over the full height.
  ensureGuide(canvas, kGuideMarginCenter, true,
              {{"KIND", num(2)}, {"LEFT", num(w - c)}, {"TOP", num(0)}, {"WIDTH", num(2 * c)},
               {"HEIGHT", num(h)}, {"PENCOLOR", grey}, {"BRUSHCOLOR", grey},
               {"TRANSPARENCY", num(150)}, {"PENSTYLE", num(2)}, {"BRUSHSTYLE", num(0)},
               {"PENWIDTH", num(2)}});
  // One hint object covers each whole page, starting at x = 0 or x = w. It is created visible, and
  // its text and visibility come from RefreshPageGuides.
  for (int side : {0, 1}) {
    ensureGuide(canvas, side == 0 ? kGuidePageInfoLeft : kGuidePageInfoRight, true,
                {{"KIND", num(6)}, {"LEFT", num(side * w)}, {"TOP", num(0)}, {"WIDTH", num(w)},
                 {"HEIGHT", num(h)}, {"PENCOLOR", QStringLiteral("100,100,100")},
                 {"BRUSHCOLOR", QStringLiteral("240,240,240")}, {"TRANSPARENCY", num(255)},
                 {"PENSTYLE", num(6)}, {"BRUSHSTYLE", num(0)}, {"PENWIDTH", num(1)},
                 {"FONTHEIGHT", num(16)}, {"FONTBOLD", num(0)}, {"TEXTALIGN", num(2)},
                 {"FONTQUALITY", QStringLiteral("0")}, {"FONTUNDERLINE", QStringLiteral("1")}});
  }
  for (int side : {0, 1}) {
    // The page outlines are created hidden, inset 2 pixels from the page's top-left corner. Only
    // MarkSelectedSide shows them.
    ensureGuide(canvas, side == 0 ? kGuidePageLeft : kGuidePageRight, false,
                {{"KIND", num(2)}, {"LEFT", num(side * w + 2)}, {"TOP", num(2)},
                 {"WIDTH", num(w - 2)}, {"HEIGHT", num(h - 2)},
                 {"PENCOLOR", QStringLiteral("152,203,50")}, {"TRANSPARENCY", num(255)},
                 {"PENSTYLE", num(0)}, {"BRUSHSTYLE", num(1)}, {"PENWIDTH", num(4)}});
  }
}

void RefreshPageGuides(AlbumSession& s) {
  EnsurePageGuides(s);
  canvas::LayeredImage& canvas = s.canvas;
  setVisible(canvas, kGuideMargin, s.guidesVisible);
  setVisible(canvas, kGuideMarginCenter, s.guidesVisible);

  // On spread 1 the left page never counts as empty, because it always carries the flyleaf hint.
  const bool flyleaf = s.currentSpread == 1;
  const bool leftEmpty = !flyleaf && FindFrameOnSide(canvas, 0) == -1;
  const bool rightEmpty = FindFrameOnSide(canvas, 1) == -1;
  if (flyleaf) {
    setHint(canvas, kGuidePageInfoLeft, true, FlyleafPageHint());
  } else {
    setHint(canvas, kGuidePageInfoLeft, leftEmpty, BlankPageHint());
  }
  setHint(canvas, kGuidePageInfoRight, rightEmpty, BlankPageHint());
}

void MarkSelectedSide(AlbumSession& s, bool shown, int side) {
  EnsurePageGuides(s);
  // An invalid side with `shown` hides both outlines and leaves selectedSide unchanged. With
  // `shown` false, selectedSide is also kept.
  const bool valid = side == 0 || side == 1;
  setVisible(s.canvas, kGuidePageLeft, shown && side == 0);
  setVisible(s.canvas, kGuidePageRight, shown && side == 1);
  if (shown && valid) s.selectedSide = side;
}

}  // namespace vtl::editor
