/*
 * Tests of RenderSpread, which draws the open spread into an image at a given scale. The tests
 * check three things: a photo whose frame has kFrameCoversBox set is clipped to its frame box;
 * free photos and text are not clipped; with the print flag on, photos come from their files in
 * the image folder rather than from the stored picture. addOversizedPhoto sets up every case with
 * a red picture larger than its box, so pixels just outside the box show whether clipping
 * happened.
 */
#include "editor/spread_render.h"

#include "canvas/photo_decoder.h"
#include "editor/frames.h"
#include "support/album_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace vtl::editor {
namespace {

using test::AddTestFrame;
using test::AlbumFixture;
using test::SolidImage;

// Each channel may differ by up to 11, so slight colour shifts from smoothing at a scale or from a
// decoded photo still match.
bool near(QRgb a, QColor b) {
  return std::abs(qRed(a) - b.red()) < 12 && std::abs(qGreen(a) - b.green()) < 12 &&
         std::abs(qBlue(a) - b.blue()) < 12;
}

// A red picture of 200 x 200 in a frame box of 100 x 100 at (100, 100).
int addOversizedPhoto(AlbumSession& s, int coversBox) {
  // The picture rectangle (50, 50)–(249, 249) overhangs the box (100, 100)–(199, 199) by 50 on
  // every side, so (60, 60) is painted only when the frame is not clipped.
  const int n = AddTestFrame(s.canvas, QRect(100, 100, 100, 100), 0, "a.jpg",
                             SolidImage(QSize(200, 200), Qt::red), QRect(50, 50, 200, 200));
  FrameRecord record = ReadFrame(s.canvas, n);
  // coversBox is written into the frame record and saved back, so RenderSpread sees it as a stored
  // frame property.
  record.setNumber(kFrameCoversBox, coversBox);
  WriteFrame(s.canvas, n, record);
  return n;
}

TEST(RenderSpread, APhotoCoveringItsFrameIsClippedToTheFrameBox) {
  AlbumFixture album;
  AlbumSession& s = album.session;
  addOversizedPhoto(s, 1);
  const QImage out = RenderSpread(s, 1.0, false, Placeholders::Drawn);
  // At scale 1.0 the output has the canvas size the default AlbumFixture gives, 1000 x 400.
  ASSERT_EQ(out.size(), QSize(1000, 400));
  EXPECT_TRUE(near(out.pixel(150, 150), Qt::red));
  EXPECT_TRUE(near(out.pixel(101, 101), Qt::red));
  // Points just outside each edge of the box, plus the two overhanging corners of the picture,
  // must stay white when the frame covers its box.
  for (const QPoint p : {QPoint(98, 150), QPoint(150, 98), QPoint(201, 150), QPoint(150, 201),
                         QPoint(60, 60), QPoint(240, 240)}) {
    EXPECT_TRUE(near(out.pixel(p), Qt::white)) << p.x() << "," << p.y();
  }
  // At scale 0.5 the box maps to (50, 50)–(99, 99), so (40, 40) lies outside it and (75, 75)
  // inside.
  const QImage half = RenderSpread(s, 0.5, false, Placeholders::Drawn);
  ASSERT_EQ(half.size(), QSize(500, 200));
  EXPECT_TRUE(near(half.pixel(40, 40), Qt::white));
  EXPECT_TRUE(near(half.pixel(75, 75), Qt::red));
}

// With coversBox 0 the overhang at (60, 60) shows red. The text frame's box ends at (649, 119),
// but its picture reaches (699, 139), so (690, 130) is blue only if text is not clipped either.
TEST(RenderSpread, AFreePhotoAndTextAreNotClipped) {
  AlbumFixture album;
  AlbumSession& s = album.session;
  addOversizedPhoto(s, 0);
  AddTestFrame(s.canvas, QRect(600, 100, 50, 20), 1, {}, SolidImage(QSize(100, 40), Qt::blue),
               QRect(600, 100, 100, 40), kFrameKindText);
  const QImage out = RenderSpread(s, 1.0, false, Placeholders::Drawn);
  EXPECT_TRUE(near(out.pixel(60, 60), Qt::red));
  EXPECT_TRUE(near(out.pixel(690, 130), Qt::blue));
}

// At scale 2.0, output (300, 300) maps to canvas (150, 150), inside the box. clearPhotoCache comes
// after each file change so the next render reads the file as it is now, not an earlier decode.
TEST(RenderSpread, PrintTakesPhotosFromTheirFiles) {
  AlbumFixture album;
  AlbumSession& s = album.session;
  addOversizedPhoto(s, 1);  // stored picture red
  album.writePhoto("a.jpg", QSize(800, 800), Qt::blue);
  canvas::clearPhotoCache();
  EXPECT_TRUE(near(RenderSpread(s, 2.0, true, Placeholders::Drawn).pixel(300, 300), Qt::blue));
  EXPECT_TRUE(near(RenderSpread(s, 2.0, false, Placeholders::Drawn).pixel(300, 300), Qt::red));
  // Still clipped at print scale.
  EXPECT_TRUE(near(RenderSpread(s, 2.0, true, Placeholders::Drawn).pixel(150, 150), Qt::white));

  // With the file gone, the print render falls back to the stored red picture.
  ASSERT_TRUE(QFile::remove(album.photoPath("a.jpg")));
  canvas::clearPhotoCache();
  EXPECT_TRUE(near(RenderSpread(s, 2.0, true, Placeholders::Drawn).pixel(300, 300), Qt::red));
}

}  // namespace
}  // namespace vtl::editor
