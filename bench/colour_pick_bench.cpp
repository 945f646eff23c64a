// The colour picker and its conversions.
//
//   ColourPickOpen/open               the picker made and shown until painted
//                                     (the field drawn, the bar for the
//                                     caller's colour, the boxes filled)
//   ColourPickOpen/peer_qcolordialog  Qt's own colour dialog made and shown
//                                     until painted
//   ColourPickDrag/step               one drag step in the field after the
//                                     bar was picked: the pick, the new bar,
//                                     swatch and boxes, field and bar repainted
//   ColourPickDrag/floor              the field and the bar repainted as they
//                                     stand, no pick
//   Hls/round_trip                    RGB -> HLS -> RGB for 1,048,576 colours
//                                     (every fourth value of each channel)
//   Hls/peer_qcolor                   the same colours through QColor's HSL
#include "bench_widgets.h"

#include "photoedit/hls.h"
#include "photoedit/ui/colour_pick_dialog.h"
#include "photoedit/ui/colour_pick_views.h"

#include <QColorDialog>
#include <QMouseEvent>

using namespace vtl;

namespace {

void paintNow(QWidget& window) {
  window.repaint();
  QCoreApplication::processEvents();
}

void ColourPickOpen(benchmark::State& state) {
  for (auto _ : state) {
    photoedit::ui::ColourPickDialog picker(QStringLiteral("COLORBORDER"), qRgb(40, 90, 160));
    picker.show();
    paintNow(picker);
    benchmark::DoNotOptimize(picker.colour());
  }
}

void QColorDialogOpen(benchmark::State& state) {
  for (auto _ : state) {
    QColorDialog dialog(QColor(40, 90, 160));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.show();
    paintNow(dialog);
    benchmark::DoNotOptimize(dialog.currentColor());
  }
}

void dragTo(QWidget* field, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), field->mapToGlobal(QPointF(at)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(field, &move);
}

void ColourPickDrag(benchmark::State& state, bool pick) {
  photoedit::ui::ColourPickDialog picker(QStringLiteral("COLORBORDER"), qRgb(40, 90, 160));
  picker.show();
  paintNow(picker);
  auto* field = picker.field();
  auto* bar = picker.bar();
  int x = 0;
  for (auto _ : state) {
    x = (x + 7) % photoedit::kHueFieldWidth;
    if (pick) dragTo(field, field->widgetPoint(QPoint(x, 60)));
    field->repaint();
    bar->repaint();
  }
  if (pick && picker.field()->pointer().y() != 60) state.SkipWithError("the drag did not pick");
}

void HlsRoundTrip(benchmark::State& state) {
  for (auto _ : state) {
    unsigned sum = 0;
    for (int r = 0; r < 256; r += 4) {
      for (int g = 0; g < 256; g += 4) {
        for (int b = 0; b < 256; b += 4) sum += photoedit::HlsToRgb(photoedit::RgbToHls(r, g, b));
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 64 * 64 * 64);
}

void HlsPeerQColor(benchmark::State& state) {
  for (auto _ : state) {
    unsigned sum = 0;
    for (int r = 0; r < 256; r += 4) {
      for (int g = 0; g < 256; g += 4) {
        for (int b = 0; b < 256; b += 4) {
          const QColor hsl = QColor(r, g, b).toHsl();
          sum += QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), hsl.lightnessF()).rgb();
        }
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 64 * 64 * 64);
}

}  // namespace

BENCHMARK(ColourPickOpen)->Name("ColourPickOpen/open")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(QColorDialogOpen)->Name("ColourPickOpen/peer_qcolordialog")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ColourPickDrag, step, true)->Name("ColourPickDrag/step")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ColourPickDrag, floor, false)->Name("ColourPickDrag/floor")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(HlsRoundTrip)->Name("Hls/round_trip")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(HlsPeerQColor)->Name("Hls/peer_qcolor")->UseRealTime()->Unit(benchmark::kMillisecond);

VTL_WIDGET_BENCHMARK_MAIN();
