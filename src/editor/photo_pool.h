#pragma once
// The album's photo pool: which photos are placed on some spread, the visible
// list with its marks and counters, the next unused photo, filling the empty
// frames of the open spread, placing a photo by double-click, adding photos
// and deleting unused ones. The pool window only shows PhotoPool.
#include "canvas/photo_decode_ahead.h"
#include "editor/album_session.h"
#include "platform/user_decision.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace vtl::editor {

// Tooltip of the visible list.
inline constexpr char kPoolTooltip[] = "单击查看缩略图，双击或者拖入操作区放入照片";
// Tooltips of the pool's tool buttons 1 and 2.
inline constexpr char kDeleteSelectedTooltip[] = "删除选中照片中未使用的照片";
inline constexpr char kClearUnusedTooltip[] = "清空照片列表里未使用的照片";
// Move mode of the visible list while dragging.
inline constexpr char kPoolMoveMode[] = "MOVESELECTED";

// Thumbnail backgrounds ("r,g,b") and the mark drawn on every thumbnail.
inline constexpr char kUsedPhotoColour[] = "255,128,0";
inline constexpr char kUnusedPhotoColour[] = "245,245,245";
inline constexpr char kMarkFontName[] = "MS Times New Roman";
inline constexpr int kMarkFontSize = 13;
inline constexpr char kMarkColour[] = "0,0,0";

// True when some spread's used-photo list holds "*" + NAME + "." without
// regard to case, NAME being the photo's file name without folder and
// extension (either separator): "Beach.JPG" is used by "*beach.jpg*", but
// "beach.jpg" is not by "*beach2.jpg*". The lists read are those of the
// record; RefreshPhotoPool brings the open spread's list up to date first.
bool IsPhotoUsed(const AlbumSession& s, const QString& path);

// Renews the open spread's used-photo list from its canvas (so a photo just
// placed counts), then every store item's used mark, the visible list (all
// photos in store order, or only the unused ones when the option "隐藏已经使用的
// 照片" is set; selections of photos no longer listed are dropped) and both
// counters: "已用：" + used + "/" + total and "已用照片：" + used + " 张，总计：" +
// total + " 张".
void RefreshPhotoPool(AlbumSession& s);

// The position in the visible list of the first photo that is not used, or
// -1 when every listed photo is used.
int NextUnusedPhoto(const AlbumSession& s);

// How a visible thumbnail is drawn: background colour and a one-character
// mark ("√" on a used photo, "○" on an unused one) in the mark font, top left.
struct PoolItemLook {
  QColor background;
  QString mark;
};
PoolItemLook LookOfPoolPhoto(const PoolPhoto& photo);
// The item picture of the visible list: the background, the thumbnail fitted
// and centred, the mark in the top-left corner (only with a GUI application
// running: text needs its fonts).
QImage DrawPoolItem(const PoolPhoto& photo, QSize itemSize);

// Appends a photo to the store (and to the visible list when it is shown)
// with its used mark, and renews the counters. A photo whose path is
// already in the store is not added again; false then.
bool AddPhotoToPool(AlbumSession& s, PoolPhoto photo);

// Fills the open spread's empty photo frames (kind 1, "V04" 0), frame 1
// first, each with the next unused photo of the visible list: "V24" and
// "V26" from the options "自动优化色彩" and "自动优化肤色", "V04" 1 and the
// reference "FILE=" + the file name, then the photo rendered into the frame
// and the pool refreshed so the photo counts as used for the next frame.
// Stops when no unused photo is left. A photo that cannot be placed (not a
// readable file in the image folder) is passed over for the rest of the
// call. Returns the number of frames filled.
//
// The photos it expects to place are decoded ahead on the thread pool
// (DecodeFramePhotosAhead) and placed in frame order as they arrive.
int FillEmptyFrames(AlbumSession& s);

// A photo FillEmptyFrames expects to place into `frame`, and the size it will
// ask the photo decoder for (nothing when it does not decode the file through
// the photo cache).
struct PlannedFramePhoto {
  int frame = 0;
  QString path;
  std::optional<QSize> decodeSize;
};
// What FillEmptyFrames would place now, frame by frame, when every photo it
// picks can be placed; nothing is changed.
std::vector<PlannedFramePhoto> PlanEmptyFrames(const AlbumSession& s);
// Queues on `ahead` the decodes of the photos PlanEmptyFrames(s) expects.
void DecodeFramePhotosAhead(const AlbumSession& s, canvas::PhotoDecodeAhead& ahead);

// A double-click on visible photo `visibleIndex`: when the canvas has a frame
// and the selected frame is a photo frame, the photo is dropped into it (the
// frame tools' photo drop) and the pool refreshed. True when it was placed.
bool DoubleClickOnPoolPhoto(AlbumSession& s, int visibleIndex);

// What taking photos out of the pool did, and what to tell the user about
// it, in order: "删除照片失败：" + path ("错误") for each file that could not
// be deleted (its photo stays listed), then the note when none was removed.
struct PhotoRemoval {
  int removed = 0;
  std::vector<platform::Notice> notices;
};

// "SubPhoto": the selected photos, last to first, that are not used are
// taken out of the pool and their files deleted from the image folder. When
// none was removed and none failed, the notice "只能删除还未使用过的照片" ("提示").
PhotoRemoval RemoveSelectedUnusedPhotos(AlbumSession& s);

// "ClearPhoto"'s question: "确定要清空所有未使用的照片吗?" ("清空照片", No by default).
platform::Question ClearUnusedPhotosQuestion();
// "ClearPhoto" after Yes: every unused photo is taken out of the pool and its
// file deleted; when none was removed and none failed, the notice
// "只能清空还未使用过的照片" ("提示").
PhotoRemoval RemoveAllUnusedPhotos(AlbumSession& s);

// For a front end without a facade: RemoveSelectedUnusedPhotos with its
// notices shown. Returns the number removed.
int DeleteSelectedUnusedPhotos(AlbumSession& s);
// For a front end without a facade: the question asked, and on Yes
// RemoveAllUnusedPhotos with its notices shown. Returns the number removed.
int ClearUnusedPhotos(AlbumSession& s);

// The counters shown over the pool's list ("已用：" + used + "/" + total)
// and on the tool panel ("已用照片：" + used + " 张，总计：" + total + " 张"),
// over the whole store; a photo is used once its mark says so (the pool's
// refresh renews the marks).
int UsedPhotoCount(const PhotoPool& pool);
QString PoolCounterText(const PhotoPool& pool);
QString PanelCounterText(const PhotoPool& pool);

}  // namespace vtl::editor
