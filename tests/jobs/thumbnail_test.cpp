/*
 * Checks thumbnail making. FixThumbnail crops a letterboxed thumbnail to the full photo's shape.
 * MakeThumbnail chooses between a stored EXIF thumbnail and decoding the photo, depending on the
 * size asked for. JpegPixelSize reads dimensions from JPEG bytes, and FixThumbnails applies the
 * crop to each PhotoPool entry using its file's size. Two local helpers build camera-style
 * letterboxed thumbnails and test the middle of each edge for black.
 */
#include "jobs/thumbnail.h"
#include "jobs/thumbnail_fix.h"
#include "photo_fixture.h"
#include "support/album_fixture.h"
#include "support/test_folder.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace vtl::jobs;
using vtl::test::PhotoBytes;
using vtl::test::PhotoSpec;

namespace {

// A camera-style thumbnail: the picture letterboxed into `box` with black bars.
QImage letterboxed(const QImage& picture, QSize box) {
  // Scales the picture to fit the box, keeping its shape, and centres it. For example, 1920x1080
  // in 160x120 fills 160x90, with 15-pixel bars above and below.
  QImage thumb(box, QImage::Format_RGB32);
  thumb.fill(Qt::black);
  const QSize fitted = picture.size().scaled(box, Qt::KeepAspectRatio);
  QPainter painter(&thumb);
  painter.drawImage(QRect(QPoint((box.width() - fitted.width()) / 2,
                                 (box.height() - fitted.height()) / 2), fitted),
                    picture);
  return thumb;
}

bool hasBlackRowOrColumnAtEdge(const QImage& image) {
  // Samples the middle pixel of each edge; a gray level below 30 counts as a bar.
  auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 30; };
  const int w = image.width() - 1, h = image.height() - 1;
  return dark(w / 2, 0) || dark(w / 2, h) || dark(0, h / 2) || dark(w, h / 2);
}

}  // namespace

TEST(FixThumbnail, CutsToThePhotosShape) {
  struct Case { QSize thumb, full, expected; };
  // The thumbnail's side that matches the photo's longer side stays, and the other is cut to the
  // photo's ratio, rounded down. For example, 160 * 4000 / 6000 = 106.67 gives 106, and 160 * 740
  // / 1000 = 118.4 gives 118.
  const Case cases[] = {
      {{160, 120}, {4000, 3000}, {160, 120}},  // same shape
      {{160, 120}, {6000, 4000}, {160, 106}},  // 3:2 photo: bars cut, 160 * 4000 / 6000
      {{160, 120}, {3000, 4000}, {160, 120}},  // portrait photo, landscape thumb: sizes swapped
      {{160, 120}, {4000, 6000}, {160, 106}},  // swapped, then cut
      {{160, 120}, {1920, 1080}, {160, 90}},   // 16:9
      {{120, 160}, {4000, 3000}, {120, 160}},  // portrait thumb, landscape photo: swapped
      {{160, 120}, {1000, 740}, {160, 120}},   // 118 high: a cut of 2 is left alone
      {{160, 120}, {4000, 2000}, {160, 80}},
      {{120, 160}, {2000, 4000}, {80, 160}},   // portrait thumb cut at the sides
      {{160, 120}, {0, 3000}, {160, 120}},     // unknown size: unchanged
  };
  for (const Case& c : cases) {
    QImage thumb(c.thumb, QImage::Format_RGB32);
    thumb.fill(Qt::gray);
    EXPECT_EQ(FixThumbnail(thumb, c.full).size(), c.expected) << c.thumb.width() << "x"
                                                               << c.thumb.height() << " of "
                                                               << c.full.width() << "x"
                                                               << c.full.height();
  }
  // A null thumbnail stays null.
  EXPECT_TRUE(FixThumbnail(QImage(), QSize(100, 100)).isNull());
}

TEST(FixThumbnail, CutIsCentredAndRemovesTheBars) {
  const QImage photo = vtl::test::QuarterPicture(QSize(1920, 1080));
  // A real letterboxed 160x120 thumbnail is cut back to 160x90, centred, so no bar remains and the
  // quarters keep their order.
  const QImage fixed = FixThumbnail(letterboxed(photo, QSize(160, 120)), photo.size());
  ASSERT_EQ(fixed.size(), QSize(160, 90));
  EXPECT_FALSE(hasBlackRowOrColumnAtEdge(fixed));
  EXPECT_EQ(vtl::test::QuarterLetters(fixed), "RGBW");
}

TEST(MakeThumbnail, UsesTheExifThumbnailOnlyWhenLargeEnough) {
  const QImage photo = vtl::test::SolidImage(QSize(1600, 1200), Qt::red);
  const QImage stored = vtl::test::SolidImage(QSize(160, 120), Qt::blue);
  // A red 1600x1200 photo carrying a blue 160x120 stored thumbnail; the colour of the result tells
  // which source was used.
  const QByteArray bytes = PhotoBytes({photo, {}, stored});
  const QByteArray storedBytes = vtl::test::JpegBytes(stored);
  const QSize size(1600, 1200);

  // Asked for 160, the stored thumbnail is wide enough and is used.
  const QImage small = MakeThumbnail(bytes, size, storedBytes, 160);
  EXPECT_EQ(small.size(), QSize(160, 120));
  EXPECT_GT(qBlue(small.pixel(80, 60)), 200) << "the stored thumbnail serves for 160";

  // Asked for 320 the stored one is too small, so the photo is decoded and scaled to 320x240.
  const QImage large = MakeThumbnail(bytes, size, storedBytes, 320);
  EXPECT_EQ(large.size(), QSize(320, 240));
  EXPECT_GT(qRed(large.pixel(160, 120)), 200) << "too small for 320: the photo is decoded";

  // Without stored bytes the photo itself is decoded.
  const QImage none = MakeThumbnail(bytes, size, {}, 160);
  EXPECT_EQ(none.size(), QSize(160, 120));
  EXPECT_GT(qRed(none.pixel(80, 60)), 200);
}

TEST(MakeThumbnail, LetterboxedExifThumbnailIsCutToThePhoto) {
  const QImage photo = vtl::test::QuarterPicture(QSize(1800, 1200));
  const QImage stored = letterboxed(photo, QSize(160, 120));
  // A letterboxed stored thumbnail of a 3:2 photo is cropped to 160x106 before use.
  const QImage thumb = MakeThumbnail(PhotoBytes({photo, {}, stored}), photo.size(),
                                     vtl::test::JpegBytes(stored), 160);
  EXPECT_EQ(thumb.size(), QSize(160, 106));
  EXPECT_FALSE(hasBlackRowOrColumnAtEdge(thumb));
}

TEST(MakeThumbnail, SmallAndBadPhotos) {
  const QImage tiny = vtl::test::QuarterPicture(QSize(100, 50));
  // A 100x50 photo asked for at 160 keeps its own size and orientation.
  const QImage thumb = MakeThumbnail(vtl::test::JpegBytes(tiny), tiny.size(), {}, 160);
  EXPECT_EQ(thumb.size(), QSize(100, 50)) << "never enlarged";
  EXPECT_EQ(vtl::test::QuarterLetters(thumb), "RGBW");

  // Bytes that are not JPEG give a null image and no pixel size.
  EXPECT_TRUE(MakeThumbnail(QByteArray("not a jpeg"), QSize(100, 100), {}, 160).isNull());
  EXPECT_FALSE(JpegPixelSize(QByteArray("not a jpeg")));
  EXPECT_EQ(JpegPixelSize(vtl::test::JpegBytes(tiny)), QSize(100, 50));
}

// A 320x180 file has a 16:9 shape, so its 160x120 thumbnail is cut to 160x90; a missing file has
// no header to read.
TEST(FixThumbnails, ReadsEachPhotosSizeFromItsFile) {
  vtl::test::TestFolder folder;
  vtl::editor::PhotoPool pool;
  const QString wide = folder.path("wide.jpg");
  ASSERT_TRUE(vtl::test::WriteJpeg(wide, vtl::test::SolidImage(QSize(320, 180), Qt::red)));
  QImage thumb(160, 120, QImage::Format_RGB32);
  thumb.fill(Qt::gray);
  pool.store.push_back({wide, "wide", "", thumb});
  pool.store.push_back({folder.path("missing.jpg"), "missing", "", thumb});
  FixThumbnails(pool);
  EXPECT_EQ(pool.store[0].thumbnail.size(), QSize(160, 90));
  EXPECT_EQ(pool.store[1].thumbnail.size(), QSize(160, 120)) << "no header: left as it is";
}
