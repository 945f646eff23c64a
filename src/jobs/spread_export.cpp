/*
 * Renders each spread of the open album to a JPEG file in a folder, loading one page file at a
 * time, and records one item for each spread tried. The session's current spread is moved as the
 * loop goes, so afterwards the session points at the last spread tried.
 */
#include "jobs/spread_export.h"

#include "canvas/layer_picture_codec.h"
#include "editor/page_file.h"
#include "editor/spread_render.h"
#include "editor/spreads.h"
#include "platform/atomic_file.h"

#include <QDir>

#include <algorithm>

namespace vtl::jobs {

int SpreadExportResult::count(SpreadExportOutcome outcome) const {
  return static_cast<int>(std::count_if(
      items.begin(), items.end(), [&](const SpreadExportItem& i) { return i.outcome == outcome; }));
}

QString SpreadPictureName(int index, int count) {
  // The width comes from the largest index, count - 1: 100 spreads give two digits
  // ("spread-99.jpg"), 101 give three ("spread-100.jpg"), and never fewer than two.
  const int digits = std::max(2, static_cast<int>(QString::number(count - 1).size()));
  return QStringLiteral("spread-%1.jpg").arg(index, digits, 10, QLatin1Char('0'));
}

SpreadExportResult ExportSpreads(
    editor::AlbumSession& s, const QString& folder, SpreadExportSize size,
    platform::Progress& progress,
    const std::function<void(const SpreadExportItem&, int count)>& onSpread) {
  const bool print = size == SpreadExportSize::Print;
  // Preview draws at scale 1.0; Print draws at the session's display scale and puts the renderer
  // into print mode.
  const double scale = print ? s.displayScale : 1.0;
  const int count = static_cast<int>(s.record.Pages.size());
  canvas::JpegCodec codec;
  SpreadExportResult result;
  for (int i = 0; i < count; ++i) {
    if (progress.cancelRequested()) {
      result.cancelled = true;
      break;
    }
    // The percent is set before the spread is drawn, so spread 3 of 8 shows 37. count is at least
    // 1 inside the loop, so there is no division by zero.
    progress.setPercent(i * 100 / count);
    SpreadExportItem item;
    item.spread = i;
    item.file = QDir(folder).filePath(SpreadPictureName(i, count));
    s.currentSpread = i;
    if (!editor::LoadPageFile(s, editor::SafePageFilePath(s, i))) {
      item.outcome = SpreadExportOutcome::PageUnreadable;
    } else {
      const QImage picture = editor::RenderSpread(s, scale, print, editor::Placeholders::Omitted);
      QByteArray jpeg;
      if (picture.isNull() ||
          !codec.append(jpeg, canvas::preparePicture(picture).image, kSpreadJpegQuality) ||
          !platform::writeFileAtomically(item.file, jpeg)) {
        item.outcome = SpreadExportOutcome::WriteFailed;
      } else {
        item.size = picture.size();
      }
    }
    result.items.push_back(item);
    if (onSpread) onSpread(item, count);
    // An unreadable page is only recorded and the loop goes on; a write failure ends the export
    // after its item has been recorded and passed to `onSpread`.
    if (item.outcome == SpreadExportOutcome::WriteFailed) break;
  }
  // 100 is also set after a stop at a write failure; only a cancel leaves the last percent shown.
  if (!result.cancelled) progress.setPercent(100);
  return result;
}

}  // namespace vtl::jobs
