// A contact sheet of the twelve effect tools: one photo as the window's
// preview shows it (640 pixels wide), then each tool at its initial settings,
// each with its caption, on one PNG. For looking at, not a test.
//   vtl_effect_sheet OUT.png [PHOTO]
#include "canvas/photo_decoder.h"
#include "photoedit/effects/effect_tools.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

using namespace vtl::photoedit;

namespace {

// Each cell is as wide as the editor's preview, so every tool is judged at the size the user sees
// it.
constexpr int kCellWidth = 640;
constexpr int kColumns = 4;
constexpr int kGap = 12;
constexpr int kCaptionHeight = 40;
const char* const kDefaultPhoto = "/usr/share/wallpapers/EveningGlow/contents/images/1920x1080.jpg";

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: vtl_effect_sheet OUT.png [PHOTO]\n");
    return 2;
  }
  const QString photoPath = QString::fromLocal8Bit(argc > 2 ? argv[2] : kDefaultPhoto);
  const QImage photo = vtl::canvas::decodePhoto(photoPath, QSize(kCellWidth, 1));
  if (photo.isNull()) {
    std::fprintf(stderr, "vtl_effect_sheet: %s: no photo (scripts/setup --extras installs the sample photos)\n",
                 qPrintable(photoPath));
    return 1;
  }
  // The width is fixed and the height follows the aspect ratio; every cell starts from this one
  // picture, so all cells share one height.
  const QImage shown = photo.scaledToWidth(kCellWidth, Qt::SmoothTransformation);
  const int cellHeight = shown.height() + kCaptionHeight;
  // Rounds up the cell count (the tools plus the original). With twelve tools: (12 + 1 + 3) / 4 =
  // 4 rows.
  const int rows = (kEffectToolCount + 1 + kColumns - 1) / kColumns;
  // Four columns of 640 plus a gap on each side: 4 × 652 + 12 = 2620 pixels wide.
  QImage sheet(kColumns * (kCellWidth + kGap) + kGap, rows * (cellHeight + kGap) + kGap, QImage::Format_RGB32);
  sheet.fill(QColor(232, 232, 232));
  QPainter painter(&sheet);
  // A CJK font is set because the captions are Chinese, such as 原图 for the original.
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(22);
  painter.setFont(font);
  // Cell 0 is the untouched photo and cell n is tool n - 1, so the loop runs up to and including
  // kEffectToolCount.
  for (int cell = 0; cell <= kEffectToolCount; ++cell) {
    QImage picture = shown;
    QString caption = QStringLiteral("原图");
    if (cell > 0) {
      // Assumes the tools are numbered 0 to kEffectToolCount - 1 in enum order.
      const auto tool = static_cast<EffectTool>(cell - 1);
      EffectSettings settings = DefaultEffectSettings();
      // Only the basic adjustment is given values other than its defaults here, and its caption
      // then shows those values.
      if (tool == EffectTool::BasicAdjustment) {
        settings.slider[kSliderBrightness] = 10;
        settings.slider[kSliderContrast] = 15;
        settings.slider[kSliderSaturation] = 25;
        settings.autoColour = true;
      }
      ApplyEffect(picture, tool, settings);
      // Tool number, then its name, then each of its sliders with its value text.
      caption = QStringLiteral("%1  %2").arg(cell - 1).arg(EffectToolCaption(tool));
      for (int slider : EffectToolControls(tool).sliders) {
        caption += QStringLiteral("  %1 %2").arg(EffectSliderCaption(slider),
                                                EffectSliderValueText(slider, settings.slider[slider]));
      }
    }
    // Cell 5, for example, lands in column 1 and row 1: x = 12 + 652 = 664, y = 12 + cellHeight +
    // 12.
    const int x = kGap + (cell % kColumns) * (kCellWidth + kGap);
    const int y = kGap + (cell / kColumns) * (cellHeight + kGap);
    painter.drawImage(x, y, picture);
    painter.setPen(Qt::black);
    painter.drawText(QRect(x, y + shown.height(), kCellWidth, kCaptionHeight), Qt::AlignCenter, caption);
  }
  // The painter is ended so all drawing is finished before the image is saved.
  painter.end();
  if (!sheet.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "vtl_effect_sheet: %s cannot be written\n", argv[1]);
    return 1;
  }
  std::printf("%s\n", argv[1]);
  return 0;
}
