/*
 * Implements the tool panel's spread commands on the open session. Each command first checks
 * HasSpread, which requires an open album and an in-range current spread. The canvas-only commands
 * (AddTextItem, ClearSelectedPageSide, SwapSpreadSides) leave saving to the caller. ClearPageSide
 * and SwapPageSides chain them with SaveCurrentSpread, and the spread navigation goes through
 * SelectSpread.
 */
#include "editor/tool_panel.h"

#include "editor/apply_template.h"
#include "editor/frames.h"
#include "editor/page_file.h"
#include "editor/page_strip.h"
#include "editor/spreads.h"
#include "editor/used_files.h"

namespace vtl::editor {
namespace {

bool HasSpread(const AlbumSession& s) {
  return s.isOpen() && s.currentSpread >= 0 &&
         s.currentSpread < static_cast<int>(s.record.Pages.size());
}

QRect PageRect(const AlbumSession& s, int side) {
  // Side 1 is offset by one page width: with pages 1000 wide, the right page is QRect(1000, 0,
  // 1000, height).
  return QRect(side == 1 ? s.pageWidth() : 0, 0, s.pageWidth(), s.pageHeight());
}

}  // namespace

bool SaveCurrentSpread(AlbumSession& s) {
  // A failed save, an unsafe stored page-file name among the causes, is
  // reported by SavePageFile.
  return HasSpread(s) && SavePageFile(s, SafePageFilePath(s, s.currentSpread));
}

int AddTextItem(AlbumSession& s) {
  if (!HasSpread(s)) return 0;
  if (s.currentSpread == kFlyleafSpread && s.selectedSide == 0) return 0;
  const std::array<int, 3> layers = AddFrame(s.canvas);
  // The box layer becomes the whole selected page, the area the item is kept inside.
  s.canvas.setLayerRect(layers[2], PageRect(s, s.selectedSide));
  // With content layer 3n - 1, frame 2 has content layer 5, and (5 + 1) / 3 = 2.
  const int frame = (layers[1] + 1) / 3;  // the content layer is 3n - 1
  FrameRecord record;
  record.setNumber(kFrameKind, kFrameKindText);
  record.setText(kFramePhotoRef, QString());
  record.setText(kFrameText2, QString());
  record.setNumber(kFrameSide, s.selectedSide);
  WriteFrame(s.canvas, frame, record);
  s.selectedFrame = frame;
  return frame;
}

platform::Question ClearPageSideQuestion() {
  return {QStringLiteral("确定要清空当前选择的页面吗?"), QStringLiteral("清空页面"), false};
}

bool ClearPageSide(AlbumSession& s) {
  if (!HasSpread(s)) return false;
  // Nothing is cleared unless the question is answered Yes.
  if (!platform::ask(ClearPageSideQuestion())) return false;
  return ClearSelectedPageSide(s) && SaveCurrentSpread(s);
}

bool ClearSelectedPageSide(AlbumSession& s) {
  if (!HasSpread(s)) return false;
  // Frames are removed only when the canvas has layers beyond the first, but the used-file list is
  // rebuilt in every case.
  if (s.canvas.layerCount() > 1) RemoveFramesOfSide(s, s.selectedSide, false);
  s.record.Pages[s.currentSpread].UsedFiles = UsedFilesOfCanvas(s.canvas);
  return true;
}

bool SwapPageSides(AlbumSession& s) { return SwapSpreadSides(s) && SaveCurrentSpread(s); }

bool SwapSpreadSides(AlbumSession& s) {
  if (!HasSpread(s) || s.currentSpread == kFlyleafSpread) return false;
  const int width = s.pageWidth();
  for (int n = FrameCount(s.canvas); n >= 1; --n) {
    FrameRecord record = ReadFrame(s.canvas, n);
    const int side = record.side();
    // Frames whose side is neither 0 nor 1 are left where they are and keep their side.
    if (side != 0 && side != 1) continue;
    // All three layers belong to the frame, the lowest one too.
    for (int layer : FrameLayers(n)) {
      if (s.canvas.isLayer(layer)) {
        // A left frame moves right by one page width and a right frame moves left, so a second
        // swap restores the layout.
        s.canvas.setLayerRect(layer, s.canvas.layerRect(layer).translated(side == 0 ? width : -width, 0));
      }
    }
    record.setNumber(kFrameSide, 1 - side);
    WriteFrame(s.canvas, n, record);
  }
  return true;
}

bool EditPreviousSpread(AlbumSession& s) {
  // Index 0 has no previous spread, and the last index has no next one, so neither wraps around.
  if (!HasSpread(s) || s.currentSpread == 0) return false;
  return SelectSpread(s, s.currentSpread - 1);
}

bool EditNextSpread(AlbumSession& s) {
  if (!HasSpread(s) || s.currentSpread + 1 >= static_cast<int>(s.record.Pages.size())) return false;
  return SelectSpread(s, s.currentSpread + 1);
}

}  // namespace vtl::editor
