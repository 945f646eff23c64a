#pragma once
// The pictures of the upload file, each made on its own so that the spreads'
// pictures can be made on several threads at once. Every function reads only
// the session's record, folder and display scale, and is safe to call from
// any thread while no one changes the session.
#include "editor/album_session.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

namespace vtl::jobs {

// Pictures (complete JPEG files) made for one step, or why they could not be.
struct UploadPictures {
  std::vector<QByteArray> jpegs;
  QString error;  // for the user; empty on success
};

// Height of the sample, or its width when the spread is at least twice as
// wide as high; the frame around it.
inline constexpr int kSampleHeight = 100;
inline constexpr int kSampleWideWidth = 200;
inline constexpr int kSampleMargin = 3;  // white, on every side
inline constexpr int kSampleFrame = 1;   // grey (128, 128, 128), around the margin

// The spread whose preview gives the sample: the third (spread 2). An album
// of fewer spreads takes its last, the innermost spread it has: the flyleaf
// of a two-spread album, the cover of a one-spread album. -1 for none.
int SampleSpread(int spreadCount);

// The size the sample's preview is scaled to: 100 pixels high keeping the
// aspect ratio, or 200 pixels wide when the preview is at least twice as wide
// as high; never less than a pixel.
QSize SampleContentSize(QSize preview);

// The sample of a preview: scaled to SampleContentSize, in a white margin of
// 3 pixels inside a grey frame of 1 (8 pixels wider and higher than the
// scaled preview). Null for an empty preview.
QImage SampleImage(const QImage& preview);
// The same from the preview's JPEG, encoded as the upload's pictures are.
// Empty when the preview does not decode.
QByteArray SamplePicture(const QByteArray& previewJpeg);

// The cover in its book mock-up, fitted into 140 x 140, as the upload's head
// carries it (quality of `outputKind`). Empty when it cannot be drawn.
QByteArray UploadCoverPicture(const editor::AlbumSession& s, int outputKind);

// Spread i's two pictures: for the cover spread the book from behind, then
// from the front; for every other spread the left and the right page of its
// preview.
UploadPictures SpreadPictures(const editor::AlbumSession& s, int spread);

// Spread i at print resolution: its page file loaded, each photo taken again
// from its file at full size, composed at the album's display scale, the
// automatic colour levels applied, encoded at kUploadPrintJpegQuality.
UploadPictures PrintPicture(const editor::AlbumSession& s, int spread);

// "跨页 N（caption）": how messages name a spread.
QString UploadSpreadName(int spread);

}  // namespace vtl::jobs
