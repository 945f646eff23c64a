#pragma once
// A spread on the canvas and its page file (".pag"): the flattened preview and
// the layered-image stream, plus the check text renewed on every save.
#include "editor/album_session.h"

#include <QSize>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace vtl::editor {

// Quality of the preview JPEG: the least compression worth having (the preview
// is shown, exported and flipped through, so it is kept close to the canvas).
inline constexpr int kPreviewJpegQuality = 95;
// Quality of the opaque layer pictures inside the stream.
inline constexpr int kLayerJpegQuality = 90;

// Writes the canvas to `target` (native path) atomically: the spread drawn at
// scale 1 without guides as a JPEG preview, then the layer stream. On success
// the current spread's CheckResult becomes ComputeCheckResult(s) and, when
// `target` is the current spread's page file, its strip thumbnail the new
// preview. A failed save is shown to the user ("保存页面失败：" + target, title
// "错误"), leaves the target as it was and returns false.
bool SavePageFile(AlbumSession& s, const QString& target);

// The spread a page file holds, as stored (no photo is taken again from its
// file); nothing when the file is missing, not a page file, or its layer
// stream does not decode. Safe to call from any thread.
std::optional<canvas::LayeredImage> ReadPageFile(const QString& path);

// Replaces the canvas with the spread in `path` (selection cleared). Each
// photo frame whose "FILE" photo exists in the image folder gets its photo
// rendered again from the file; a missing photo keeps the stored pixels. A
// missing or damaged file leaves a blank white spread of the album's size,
// sets currentPageUnreadable and returns false. The photos are decoded ahead
// on the thread pool.
bool LoadPageFile(AlbumSession& s, const QString& path);

// The photos LoadPageFile would take again from their files for the spread
// now on the canvas, with the size each is asked of the photo decoder.
std::vector<std::pair<QString, QSize>> ReloadedPhotoDecodes(const AlbumSession& s);

// The check text of the canvas: "空白图框" when a photo frame has no "FILE"
// photo, then "," + "空白页面" when a page holds no frame (on spread 1 only the
// right page counts), "OK" when there is no finding.
QString ComputeCheckResult(const AlbumSession& s);
// The same for spread `spread` as `image` holds it.
QString ComputeCheckResult(const canvas::LayeredImage& image, int spread);

// Makes the canvas a blank spread: two pages wide, one page high, white. It
// stands for no page file yet, so currentPageUnreadable is cleared.
void SetBlankSpread(AlbumSession& s);

}  // namespace vtl::editor
