/*
 * Fills the empty photo frames of every spread that has not passed its check from the pool, saves
 * each changed spread and journals its page file for undo. AutoFillSpreads resets the journal,
 * saves the open spread, refreshes the pool, then opens, fills and saves spreads in order through
 * saveSpread, which records the bytes each page file had when first seen and after its last write.
 */
#include "editor/auto_fill.h"

#include "editor/page_file.h"
#include "editor/page_strip.h"
#include "editor/photo_pool.h"
#include "editor/spreads.h"
#include "platform/atomic_file.h"
#include "platform/rounding.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace vtl::editor {
namespace {

QByteArray bytesOf(const QString& path) {
  return platform::readWholeFile(path).value_or(QByteArray());
}

// Saves spread `spread` from the canvas; the journal keeps its page file as
// the fill found it (before its first save) and as it left it (its last).
bool saveSpread(AlbumSession& s, int spread, AutoFillResult& result) {
  const QString path = SafePageFilePath(s, spread);
  FillJournal& journal = *s.fillJournal;
  auto known = std::find_if(journal.spreads.begin(), journal.spreads.end(),
                            [spread](const FilledSpread& f) { return f.spread == spread; });
  // A spread saved a second time keeps the bytes from before its first save, so undo restores what
  // the fill found.
  const QByteArray before = known == journal.spreads.end() ? bytesOf(path) : known->before;
  if (path.isEmpty() || !SavePageFile(s, path)) {
    result.ok = false;
    result.error = QStringLiteral("保存页面失败：") + path;
    return false;
  }
  QByteArray after = bytesOf(path);
  if (known != journal.spreads.end()) {
    known->after = std::move(after);
  } else if (after != before) {
    journal.spreads.push_back({spread, before, std::move(after)});
  }
  return true;
}

}  // namespace

AutoFillResult AutoFillSpreads(AlbumSession& s, platform::Progress* progress) {
  AutoFillResult result;
  s.fillJournal = std::make_shared<FillJournal>();
  if (!s.isOpen()) return result;
  // Only spreads both counted by PageCount and listed in Pages are walked; a negative PageCount
  // gives 0.
  const int count = std::min(std::max(0, s.record.PageCount), static_cast<int>(s.record.Pages.size()));
  if (s.currentSpread >= 0 && s.currentSpread < count && !saveSpread(s, s.currentSpread, result)) {
    return result;
  }
  RefreshPhotoPool(s);

  for (int i = 0; i < count; ++i) {
    if (progress && progress->cancelRequested()) {
      result.cancelled = true;
      break;
    }
    // An empty pool ends the walk early; later spreads are left as they are.
    if (NextUnusedPhoto(s) < 0) break;
    const QString path = SafePageFilePath(s, i);
    if (!path.isEmpty() && QFileInfo(path).isFile() &&
        s.record.Pages[i].CheckResult != QLatin1String("OK")) {
      // The spread left behind was saved when it was filled, or not changed.
      if (OpenSpread(s, i)) {
        const int frames = FillEmptyFrames(s);
        if (frames > 0) {
          if (!saveSpread(s, i, result)) return result;
          ++result.spreadsFilled;
          result.framesFilled += frames;
        }
      }
    }
    if (progress) progress->setPercent(platform::roundHalfEven(i * 100.0 / count));
  }
  // Spread 0 is reopened only when it is not already on the canvas.
  if (count > 0 && s.currentSpread != 0) OpenSpread(s, 0);
  return result;
}

}  // namespace vtl::editor
