#pragma once
// The spread-level commands of the editor's tool panel.
#include "platform/user_decision.h"
#include "editor/album_session.h"

namespace vtl::editor {

// "添加文字": appends a text item on the selected side and selects it. Its
// record: "V02" 2, the text ("V22", the rich text the text editor writes)
// and the photo reference ("V20") empty, "V23" the side; its box layer is
// that page, the area the item is kept inside while it is dragged. Opening
// the text editor on it is the caller's part. Returns the new frame's
// number; 0 (nothing added) with no spread on the canvas or on the left side
// of the flyleaf spread.
int AddTextItem(AlbumSession& s);

// "清空选中页面"'s question: "确定要清空当前选择的页面吗?" ("清空页面", No by default).
platform::Question ClearPageSideQuestion();
// "清空选中页面" after Yes, on the canvas: removes every frame of the selected
// side (last to first) and rebuilds the spread's used-photo list from the
// frames left. False when there is no spread. Saving is the caller's.
bool ClearSelectedPageSide(AlbumSession& s);
// For a front end without a facade: the question asked (not when there is no
// spread), on Yes ClearSelectedPageSide, then the spread saved to its page
// file. False when there is no spread, the answer is No, or the save fails.
bool ClearPageSide(AlbumSession& s);

// "交换左右页面", on the canvas: moves every frame to the other page (its three
// layers by one page width, "V23" flipped); the background stays as it is.
// Nothing happens (false) on the flyleaf spread or with no spread. Saving is
// the caller's.
bool SwapSpreadSides(AlbumSession& s);
// For a front end without a facade: SwapSpreadSides, then the spread saved.
bool SwapPageSides(AlbumSession& s);

// Saves the spread on the canvas to its page file (a failure is reported by
// the save). False when there is no spread or the save fails.
bool SaveCurrentSpread(AlbumSession& s);

// "编辑前面一页" / "编辑后面一页": opens the spread before / after the open one
// (SelectSpread, which saves the open spread first). At the first / the last
// spread nothing happens: the buttons do not wrap around. False when no
// spread was opened.
bool EditPreviousSpread(AlbumSession& s);
bool EditNextSpread(AlbumSession& s);

}  // namespace vtl::editor
