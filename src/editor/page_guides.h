#pragma once
// The on-screen guides of the spread: named drawing objects on the session's
// canvas (trim margin band, binding band, the blank-page hints and the
// outline of the selected page). The compositor leaves drawing objects out
// unless asked, so previews and prints never show them.
#include "editor/album_session.h"

#include <QString>

namespace vtl::editor {

inline constexpr char kGuideMargin[] = "Margin";
inline constexpr char kGuideMarginCenter[] = "MarginCenter";
inline constexpr char kGuidePageInfoLeft[] = "PageInfo0";
inline constexpr char kGuidePageInfoRight[] = "PageInfo1";
inline constexpr char kGuidePageLeft[] = "PageLeft";
inline constexpr char kGuidePageRight[] = "PageRight";

// The hint on an empty page, and the one on the flyleaf's left page.
QString BlankPageHint();    // "空白页面，请从左侧模板列表拖入模板或从照片列表拖入照片"
QString FlyleafPageHint();  // "扉页，沐朗乐相册书由此开始！"

// Band widths in canvas pixels, from the output resolution (dpi) and the
// display scale: c is one centimetre, c = round(Res / 2.54 / DisplayScale);
// b is half of six millimetres plus one pixel,
// b = round(round(0.6 x Res / 2.54 / DisplayScale) / 2 + 1), halves to even.
// A display scale of 0 or less counts as 1.
struct GuideBands {
  int c = 0;
  int b = 0;
};
GuideBands GuideBandsOf(int res, double displayScale);
GuideBands GuideBandsOf(const AlbumSession& s);

// Makes sure the six guides exist on s.canvas with the geometry and style of
// the current album and display scale. A guide that is missing is created
// (the page outlines hidden); an existing one keeps its "VISIBLE".
//   "Margin": inset m = round(b / 2 - 2) on every side of the spread,
//   width 2 x AlbumWidth - 2m + 1, height AlbumHeight - 2m + 1, pen width b.
void EnsurePageGuides(AlbumSession& s);

// Run after every change of the spread:
//  1. "Margin" and "MarginCenter" follow s.guidesVisible;
//  2. a side without frames is empty; on the flyleaf (spread 1) only the
//     right side counts;
//  3. "PageInfo0" shows the blank-page hint on an empty left side, and on the
//     flyleaf always the flyleaf hint; "PageInfo1" shows the blank-page hint
//     on an empty right side; a hint whose side holds a frame is hidden.
void RefreshPageGuides(AlbumSession& s);

// Outlines the selected page: "PageLeft" for side 0, "PageRight" for side 1,
// the other hidden; with `shown` false both are hidden. A shown side also
// becomes s.selectedSide.
void MarkSelectedSide(AlbumSession& s, bool shown, int side);

}  // namespace vtl::editor
