#pragma once
// Every spread of an album as a JPEG picture in a folder, at canvas or print
// size: `vtl render` today; the page-flip player, the PDF and the upload take
// their pictures the same way.
#include "editor/album_session.h"
#include "platform/progress.h"

#include <QSize>
#include <QString>

#include <functional>
#include <vector>

namespace vtl::jobs {

// The quality of the print picture, kept for the spread pictures.
inline constexpr int kSpreadJpegQuality = 90;

enum class SpreadExportSize {
  Preview,  // canvas size, as the page file's preview is drawn
  Print,    // the album's display scale, every photo prepared again at full resolution
};

enum class SpreadExportOutcome { Written, PageUnreadable, WriteFailed };

struct SpreadExportItem {
  int spread = 0;
  QString file;  // the picture's path in the folder
  SpreadExportOutcome outcome = SpreadExportOutcome::Written;
  QSize size;  // of the written picture
};

struct SpreadExportResult {
  std::vector<SpreadExportItem> items;  // one per spread tried, in spread order
  bool cancelled = false;
  int count(SpreadExportOutcome outcome) const;
};

// "spread-00.jpg", ...: `index` with at least two digits, as many as the
// largest index of `count` spreads needs.
QString SpreadPictureName(int index, int count);

// Loads each spread of `s` from its page file (without saving the one before:
// the album is not changed) and writes it to `folder`, which must exist, as
// SpreadPictureName(i). A spread whose page file cannot be read is skipped
// and reported; the export stops at the first picture that cannot be written
// (the folder will not take the next one either) and when `progress` asks to
// cancel, checked before each spread. `onSpread`, when given, hears of each
// item as it is done.
SpreadExportResult ExportSpreads(
    editor::AlbumSession& s, const QString& folder, SpreadExportSize size,
    platform::Progress& progress,
    const std::function<void(const SpreadExportItem&, int count)>& onSpread = {});

}  // namespace vtl::jobs
