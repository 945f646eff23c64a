#pragma once
// The album check: every spread whose check text is not "OK", with the test
// for placed photos whose files are gone, as the rows of the check window; a
// click on a row opens that spread.
#include "editor/album_session.h"
#include "platform/progress.h"

#include <QString>

#include <vector>

namespace vtl::editor {

// The finding this check adds to a spread's check text.
inline constexpr char kMissingPhotoCheck[] = "图片不存在";

// The two lines above the list of problems.
QString AlbumCheckHeader();  // "您的相册有以下问题需要解决" + "\n" + "单击项目可以跳转到相关页面，直接进行修改"
// What stands there instead when the check found nothing: no list of problems
// under a heading that announces some.
inline constexpr char kAlbumReadyText[] = "您的相册已经准备好了：检查没有发现需要解决的问题。";

// A check text as the list shows it: its items without empty ones, so the
// stored ",空白页面" (the blank-page finding appended to an empty text) reads
// "空白页面". The stored text stays as it is.
QString CheckTextForDisplay(const QString& stored);

struct AlbumCheckRow {
  QString caption;  // the spread's caption in the page strip
  QString text;     // its check text
  int spread = -1;  // the row's tag
};

struct AlbumCheck {
  bool passed = true;  // every spread is "OK"
  bool cancelled = false;  // stopped by the progress's cancel: no rows, passed false
  std::vector<AlbumCheckRow> rows;
};

// Checks every spread k from 0 to PageCount - 1. The page file of each spread
// but the open one is read as opening the spread reads it (in parallel on the
// photo decode pool): one that cannot be read gets the check text
// "页面文件已损坏" (kDamagedPageFileCheck); one that reads again after an
// earlier check said so gets the text of the page read. Then, when a name of
// its used-photo list is not a file in the image folder, "图片不存在" becomes
// its check text if that was "OK", else ",图片不存在" is appended (once: a
// finding from an earlier check is taken back first, so a photo that came
// back clears it). Each spread not "OK" gives a row, in spread order. The open
// spread's list and check text are taken from its canvas first, so edits not
// yet saved count; while its canvas stands for a page file that could not be
// read (currentPageUnreadable), its check text is "页面文件已损坏".
// The pages are read a few at a time; after each group `progress` (when
// given, called on the calling thread) gets the percent read, and a cancel
// ends the check there: the other spreads keep their check texts and the
// result is `cancelled`.
AlbumCheck CheckAlbum(AlbumSession& s, platform::Progress* progress = nullptr);

// A click on a row: opens its spread through the page strip (SelectSpread,
// which saves the open spread first). False when the tag is no spread, is
// the open spread already, or the save failed.
bool ClickCheckRow(AlbumSession& s, const AlbumCheckRow& row);

}  // namespace vtl::editor
