#pragma once
// The album's cover drawn into its book mock-up: the album file's thumbnail,
// the first and last page of the page-flip export and the upload's cover.
#include "editor/album_session.h"
#include "editor/spread_render.h"

#include <QImage>
#include <QString>

namespace vtl::editor {

// Modes of DrawAlbumCover.
inline constexpr int kCoverFront = 0;      // the book from the front, full mock-up size
inline constexpr int kCoverBack = 1;       // the book from behind: back cover where the front was
inline constexpr int kCoverThumbnail = 2;  // like kCoverFront, fitted into 140 x 140
inline constexpr int kCoverThumbnailSide = 140;

// Output kind 2 is the album file's own kind: JPEG with the least compression.
inline constexpr int kCoverOutputBest = 2;

// JPEG quality of an output kind. Kind 2 gives 95; every other kind is a
// compression factor: quality = 100 - kind, kept within 5..100 (the upload's
// kind 20 gives 80).
int CoverJpegQuality(int outputKind);

// The mock-up file of a size class: "Data\Thumb\" + size + ".abt" in the
// application folder; "" for a size other than 0, 1 or 2.
QString CoverMockupPath(int sizeClass);

// The cover picture without saving it; null when the album has no spreads,
// the cover spread's preview cannot be read, or `mode` is not 0..2.
// The cover spread's preview (back cover left, front cover right) is cut in
// halves that fill the mock-up's layers "FRONT" and "BACK" (mode 1 swaps
// them), and the mock-up is flattened, over black when `blackBackground`.
// Without a usable mock-up the picture is the half that "FRONT" would show,
// alone, so album lists still show the cover. Mode 2 fits the result into
// 140 x 140, keeping its aspect ratio. The covers of the outputs leave empty
// frames out (ReadOutputPreview); the album file's thumbnail, shown in album
// lists, keeps the preview as stored.
QImage RenderAlbumCover(const AlbumSession& s, int mode, bool blackBackground,
                        Placeholders placeholders = Placeholders::Omitted);

// Renders the cover and writes it to `target` as a JPEG at
// CoverJpegQuality(outputKind), atomically. False (target untouched) when
// there is no picture or the write fails.
bool DrawAlbumCover(const AlbumSession& s, const QString& target, int mode, bool blackBackground,
                    int outputKind, Placeholders placeholders = Placeholders::Omitted);

}  // namespace vtl::editor
