// Word art: laying out and painting a three-line, 60-character text between
// the guides of the ellipse style (7) in Liberation Serif at 36 pixels, with
// a solid "Fill" layer and an "Emboss" outline pen, as the text editor does
// on every change of the text.
//
//   WordArt/layout         the layout alone: each glyph's outline bent
//                          between the guides (the guides and the box are
//                          built once)
//   WordArt/layout_render  the layout and the paint into the box's picture
//                          (cleared each time), at word-art quality
//   WordArt/render         the paint alone, the layout already done
//   WordArt/floor          QPainterPath::addText of the same three lines in
//                          the same font: the glyph outlines alone, which no
//                          layout can do without
//
// Counters: glyphs (glyph outlines laid out), box_px (pixels of the picture).
#include "bench_support.h"

#include "wordart/gdi_brush.h"
#include "wordart/word_art.h"
#include "wordart/word_art_sample.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

using namespace vtl;
using namespace vtl::wordart;

namespace {

const QString kFamily = QStringLiteral("Liberation Serif");
constexpr float kSize = 36;
constexpr int kStyle = 7;
// Three lines of 20 characters.
const QStringList kLines = {QStringLiteral("Summer at the coast "), QStringLiteral("with all of us: 2026"),
                            QStringLiteral("Vantorel photo book ")};

QString caption() { return kLines.join(QStringLiteral("\r\n")); }

struct Scene {
  cWordArt art;
  QImage picture;
  bool ok = false;
};

Scene& scene() {
  static Scene s = [] {
    Scene made;
    made.art.SetFont(WAFont{kFamily, kSize, false, false});
    made.art.SetCaption(caption());
    made.art.SetLineSpacing(int(kSize / 2));
    made.art.SetCharacterSpacing(1);
    made.art.Brush(QStringLiteral("Fill"))->SetSolidFillAttributes(0x202020, 100);
    made.art.Brush(QStringLiteral("Emboss"))->SetOutlineAttributes(0xfefefe, 100, 1);
    const auto box = BuildStyleBox(made.art, kStyle);
    if (box && made.art.Rebuild() == 0) {
      made.picture = QImage(*box, QImage::Format_ARGB32_Premultiplied);
      made.ok = true;
    }
    return made;
  }();
  return s;
}

int paint(Scene& s) {
  s.picture.fill(Qt::transparent);
  QPainter painter(&s.picture);
  return s.art.Render(&painter);
}

void report(benchmark::State& state, Scene& s) {
  state.counters["glyphs"] = s.art.Outline().MarkerCount();
  state.counters["box_px"] = double(s.picture.width()) * s.picture.height();
}

void WordArtLayout(benchmark::State& state) {
  Scene& s = scene();
  if (!s.ok) return state.SkipWithError("the word art cannot be laid out");
  for (auto _ : state) {
    s.art.SetCaption(caption());  // marks the outline out of date
    if (s.art.Rebuild() != 0) return state.SkipWithError("layout failed");
  }
  report(state, s);
}

void WordArtLayoutRender(benchmark::State& state) {
  Scene& s = scene();
  if (!s.ok) return state.SkipWithError("the word art cannot be laid out");
  for (auto _ : state) {
    s.art.SetCaption(caption());
    if (paint(s) != 0) return state.SkipWithError("render failed");
  }
  report(state, s);
}

void WordArtRender(benchmark::State& state) {
  Scene& s = scene();
  if (!s.ok) return state.SkipWithError("the word art cannot be laid out");
  for (auto _ : state) {
    if (paint(s) != 0) return state.SkipWithError("render failed");
  }
  report(state, s);
}

void WordArtFloor(benchmark::State& state) {
  QFont font(kFamily);
  font.setPixelSize(int(kSize));
  for (auto _ : state) {
    QPainterPath path;
    qreal y = 0;
    for (const QString& line : kLines) {
      path.addText(0, y, font, line);
      y += kSize;
    }
    benchmark::DoNotOptimize(path.elementCount());
  }
}

}  // namespace

BENCHMARK(WordArtLayout)->Name("WordArt/layout")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(WordArtLayoutRender)->Name("WordArt/layout_render")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(WordArtRender)->Name("WordArt/render")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(WordArtFloor)->Name("WordArt/floor")->UseRealTime()->Unit(benchmark::kMicrosecond);

VTL_BENCHMARK_MAIN()
