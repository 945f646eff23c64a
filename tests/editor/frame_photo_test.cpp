/*
 * Tests how RenderFramePhoto puts a photo file or a resource container into a frame's content
 * layer and record. A photo covers its box, a container is fitted inside it, and half pixels round
 * to even. The kept picture is scaled for the display but never beyond the file. Rotation, mirror,
 * flip and colour optimisation are applied, and a failure leaves the frame untouched. PreparePhoto
 * and FramePhotoPath are checked on their own, and each test builds a fresh FrameFixture, so no
 * state passes between them.
 */
#include "editor/frame_photo.h"
#include "editor/photo_adjust.h"
#include "frame_fixture.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace vtl::editor;
using vtl::test::FrameFixture;
using vtl::test::quarterColours;

namespace {

// Encodes a picture as PNG bytes in memory, to serve as a container payload.
QByteArray pngBytes(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return bytes;
}

// A resource container made by hand: magic, 32-byte identifier, three values,
// payload size and payload.
QByteArray resourceContainer(const QByteArray& identifier, int v1, int v2, int v3,
                             const QByteArray& payload) {
  // leftJustified with truncate set makes the identifier exactly 32 bytes, padded with spaces or
  // cut; the three values and the payload size follow as four-byte little-endian numbers.
  return QByteArray("MRES") + identifier.leftJustified(32, ' ', true) + vtl::test::le32(v1) +
         vtl::test::le32(v2) + vtl::test::le32(v3) + vtl::test::le32(payload.size()) + payload;
}

}  // namespace

// Cover placement scales by the larger of the box-to-photo ratios: 300 x 200 into 100 x 100 takes
// 0.5, giving 150 x 100, and x becomes 10 + (100 - 150) / 2 = -15.
TEST(RenderFramePhoto, PhotosCoverTheirBoxCentredWithHalvesToEven) {
  struct Case { QSize photo; QRect box; QRect placed; };
  const Case cases[] = {
      // relatively wider: the height matches, the sides stick out evenly
      {{300, 200}, {10, 20, 100, 100}, {-15, 20, 150, 100}},
      // relatively taller: the width matches
      {{200, 300}, {10, 20, 100, 100}, {10, -5, 100, 150}},
      // the same aspect: exactly the box
      {{400, 300}, {50, 60, 200, 150}, {50, 60, 200, 150}},
      // (101 - 200) / 2 + 1 = -48.5 goes to the even -48
      {{200, 100}, {1, 0, 101, 100}, {-48, 0, 200, 100}},
      // 3 x 300 / 200 = 4.5 goes to the even 4
      {{300, 200}, {0, 0, 1, 3}, {-2, 0, 4, 3}},
  };
  for (const Case& c : cases) {
    FrameFixture f;
    const QString name = f.writePhoto(QStringLiteral("p.jpg"), c.photo);
    const int n = f.addPhotoFrame(0, c.box);
    ASSERT_TRUE(RenderFramePhoto(f.s, n, f.imagePath(name)));
    // On failure the photo size is printed, to tell the cases apart.
    EXPECT_EQ(f.content(n), c.placed) << c.photo.width() << "x" << c.photo.height();
    const FrameRecord r = f.record(n);
    // The record keeps the file's pixel size, not the placed size.
    EXPECT_EQ(r.number(kFrameHasPhoto), 1);
    EXPECT_EQ(r.number(kFramePhotoWidth), c.photo.width());
    EXPECT_EQ(r.number(kFramePhotoHeight), c.photo.height());
  }
}

// For 1200 x 800 into 200 x 100, the width ratio 1/6 wins, so the height is 133.3, rounded to 133;
// the offset is computed from the rounded height.
TEST(RenderFramePhoto, TheKeptPictureServesTheScreenAt200PercentButNoMoreThanTheFile) {
  FrameFixture f;
  const int large = f.addPhotoFrame(0, QRect(0, 0, 200, 100));
  ASSERT_TRUE(RenderFramePhoto(f.s, large, f.imagePath(f.writePhoto("large.jpg", {1200, 800}))));
  EXPECT_EQ(f.content(large), QRect(0, -16, 200, 133));  // -16.5 goes to -16
  const QImage kept = f.s.canvas.layer(ContentLayer(large)).picture;
  EXPECT_EQ(kept.size(), QSize(400, 267));  // covers 400 x 266, aspect of the file
  EXPECT_EQ(quarterColours(kept), "RGBW");

  // A 150 x 100 file would need 600 x 400 at display scale 2, so the kept picture stays at the
  // file's own size.
  const int small = f.addPhotoFrame(1, QRect(1000, 0, 300, 200));
  ASSERT_TRUE(RenderFramePhoto(f.s, small, f.imagePath(f.writePhoto("small.jpg", {150, 100}))));
  EXPECT_EQ(f.s.canvas.layer(ContentLayer(small)).picture.size(), QSize(150, 100));
}

// A rotation of 90 brings the top right green quarter to the top left, a quarter turn
// anticlockwise, while the record still holds the unturned 600 x 400.
TEST(RenderFramePhoto, TurnsMirrorsAndKeepsTheFileSizeInTheRecord) {
  FrameFixture f;
  const QString path = f.imagePath(f.writePhoto("p.jpg", {600, 400}));
  const int n = f.addPhotoFrame(0, QRect(0, 0, 100, 100));
  // Rotation is set before rendering because RenderFramePhoto reads the record's turn when it
  // places the picture.
  f.setValue(n, kFrameRotation, 90);
  ASSERT_TRUE(RenderFramePhoto(f.s, n, path));
  EXPECT_EQ(f.content(n), QRect(0, -25, 100, 150));  // portrait now: the width matches
  EXPECT_EQ(f.record(n).number(kFramePhotoWidth), 600);
  EXPECT_EQ(f.record(n).number(kFramePhotoHeight), 400);
  EXPECT_EQ(OrientedPhotoSize(f.record(n)), QSize(400, 600));
  EXPECT_EQ(quarterColours(f.s.canvas.layer(ContentLayer(n)).picture), "GWRB");

  f.setValue(n, kFrameRotation, 0);
  f.setValue(n, kFrameMirror, 1);
  f.setValue(n, kFrameFlip, 1);
  ASSERT_TRUE(RenderFramePhoto(f.s, n, path));
  // Mirror plus flip together act as a half turn: RGBW becomes WBGR.
  EXPECT_EQ(quarterColours(f.s.canvas.layer(ContentLayer(n)).picture), "WBGR");
}

// With coversBox 0, the content rectangle (80 x 80 at 100,100) is the target and the 500 x 500 box
// is ignored: 300 x 200 covers it at 120 x 80, x = 100 + (80 - 120) / 2 = 80.
TEST(RenderFramePhoto, AFreePhotoIsPlacedIntoItsOwnRectangle) {
  FrameFixture f;
  const int n = f.addFrame(kFrameKindPhoto, 0, QRect(0, 0, 500, 500), QRect(100, 100, 80, 80), 0);
  ASSERT_TRUE(RenderFramePhoto(f.s, n, f.imagePath(f.writePhoto("p.jpg", {300, 200}))));
  EXPECT_EQ(f.content(n), QRect(80, 100, 120, 80));
}

// The source is a grey ramp from 110 to 141 across the width; colour optimisation must spread row
// 10 to within 5 of 0 and 255.
TEST(RenderFramePhoto, ColourOptimisationStretchesTheKeptPicture) {
  FrameFixture f;
  QImage dull(64, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) dull.setPixel(x, y, qRgb(110 + x / 2, 110 + x / 2, 110 + x / 2));
  }
  FrameFixture::savePicture(dull, f.imagePath("dull.png"), "PNG");
  const int n = f.addPhotoFrame(0, QRect(0, 0, 32, 32));
  f.setValue(n, kFrameColourOpt, 1);
  ASSERT_TRUE(RenderFramePhoto(f.s, n, f.imagePath("dull.png")));
  const QImage kept = f.s.canvas.layer(ContentLayer(n)).picture;
  int lowest = 255, highest = 0;
  for (int x = 0; x < kept.width(); ++x) {
    lowest = std::min(lowest, qGreen(kept.pixel(x, 10)));
    highest = std::max(highest, qGreen(kept.pixel(x, 10)));
  }
  EXPECT_LE(lowest, 5);
  EXPECT_GE(highest, 250);
}

// A container is fitted, not covered: 300 x 200 into 100 x 100 matches the width, 67 high, and y =
// (100 - 67) / 2 = 16.5 rounds to the even 16.
TEST(RenderFramePhoto, AResourceContainerIsFittedAndTagsTheFrame) {
  FrameFixture f;
  const QByteArray id = "0123456789ABCDEF0123456789ABCDEF";
  const QString path = f.folder.write(
      "deco/star.mrs", resourceContainer(id, 1, 22, -33, pngBytes(FrameFixture::quarters({300, 200}))));
  const int n = f.addPhotoFrame(1, QRect(1000, 0, 100, 100));
  ASSERT_TRUE(RenderFramePhoto(f.s, n, path));
  EXPECT_EQ(f.content(n), QRect(1000, 16, 100, 67));  // fitted: round(100 x 200 / 300) = 67
  const FrameRecord r = f.record(n);
  // The reference is "ID=" plus the full 32-byte identifier; values 2 and 3 are stored in the
  // record, and value 1 is not checked here.
  EXPECT_EQ(r.photoReference(), QStringLiteral("ID=") + QString::fromLatin1(id));
  EXPECT_EQ(r.number(kFrameResourceValue2), 22);
  EXPECT_EQ(r.number(kFrameResourceValue3), -33);
  EXPECT_EQ(r.number(kFramePhotoWidth), 300);
  EXPECT_EQ(r.number(kFrameHasPhoto), 1);

  // Twice the layer at DisplayScale 2 (covering 200 x 134); at DisplayScale 3
  // the print needs 300 x 201, more than the file's 300 x 200: all of it.
  EXPECT_EQ(f.s.canvas.layer(ContentLayer(n)).picture.size(), QSize(201, 134));
  // Display scale is restored afterwards so the padded case below renders at scale 2 again.
  f.s.displayScale = 3.0;
  ASSERT_TRUE(RenderFramePhoto(f.s, n, path));
  EXPECT_EQ(f.s.canvas.layer(ContentLayer(n)).picture.size(), QSize(300, 200));
  f.s.displayScale = 2.0;

  // A short identifier keeps its blanks: the tag is always 32 characters.
  const QString padded = f.folder.write(
      "deco/moon.MRS", resourceContainer("moon", 0, 0, 0, pngBytes(FrameFixture::quarters({50, 50}))));
  // The upper case .MRS extension is still taken as a container.
  ASSERT_TRUE(RenderFramePhoto(f.s, n, padded));
  EXPECT_EQ(f.record(n).photoReference(), QStringLiteral("ID=moon") + QString(28, QLatin1Char(' ')));
}

// Each bad source (a missing file, a container with an empty payload, bytes that are no image, an
// empty path) must return false, leave the record equal to before and leave no content picture.
TEST(RenderFramePhoto, FailuresChangeNothing) {
  FrameFixture f;
  const int n = f.addPhotoFrame(0, QRect(0, 0, 100, 100));
  const FrameRecord before = f.record(n);
  const QString empty = f.folder.write("deco/empty.mrs", resourceContainer("x", 0, 0, 0, {}));
  const QString junk = f.folder.write("album/image/junk.jpg", "not a picture");
  const QString good = f.imagePath(f.writePhoto("p.jpg", {30, 20}));
  for (const QString& path : {f.imagePath("missing.jpg"), empty, junk, QString()}) {
    EXPECT_FALSE(RenderFramePhoto(f.s, n, path)) << path.toStdString();
    EXPECT_EQ(f.record(n), before);
    EXPECT_TRUE(f.s.canvas.layer(ContentLayer(n)).picture.isNull());
  }
  // Only frame 1 exists, so frame numbers 0 and 2 are rejected; a frame with empty rectangles has
  // nowhere to place a photo.
  EXPECT_FALSE(RenderFramePhoto(f.s, 0, good));
  EXPECT_FALSE(RenderFramePhoto(f.s, 2, good));  // no such frame
  const int noRect = f.addFrame(kFrameKindPhoto, 0, QRect(), QRect());
  EXPECT_FALSE(RenderFramePhoto(f.s, noRect, good));
}

// An empty wanted size keeps the full file; 100 x 100 is covered by 200 x 100 from the 800 x 400
// file; a larger wanted size never enlarges it.
TEST(PreparePhoto, CoversTheWantedSizeAndAppliesTheRecord) {
  FrameFixture f;
  const QString path = f.imagePath(f.writePhoto("p.jpg", {800, 400}));
  FrameRecord record;
  EXPECT_EQ(PreparePhoto(path, record, QSize()).size(), QSize(800, 400));
  EXPECT_EQ(PreparePhoto(path, record, QSize(100, 100)).size(), QSize(200, 100));
  EXPECT_EQ(PreparePhoto(path, record, QSize(2000, 2000)).size(), QSize(800, 400));  // never enlarged
  record.setNumber(kFrameRotation, -90);
  // Rotation -90 turns the other way from 90 (red comes to top right), and the 100 x 100 cover is
  // reckoned on the turned 400 x 800 shape.
  const QImage turned = PreparePhoto(path, record, QSize(100, 100));
  EXPECT_EQ(turned.size(), QSize(100, 200));  // the wanted size is of the placed picture
  EXPECT_EQ(quarterColours(turned), "BRWG");
  EXPECT_TRUE(PreparePhoto(f.imagePath("missing.jpg"), record, QSize()).isNull());
}

// A FILE= prefix in either case names a file only when the name has no separator and no parent
// step; ID= references and empty text give no path.
TEST(FramePhotoPath, OnlyPlainFileNamesInsideTheImageFolder) {
  FrameFixture f;
  FrameRecord r;
  r.setNumber(kFrameKind, kFrameKindPhoto);
  r.setNumber(kFrameHasPhoto, 1);
  struct Case { const char* ref; bool named; };
  const Case cases[] = {{"FILE=a.jpg", true}, {"file=a.jpg", true}, {"FILE=../a.jpg", false},
                        {"FILE=sub/a.jpg", false}, {"FILE=..\\a.jpg", false},
                        {"FILE=/etc/hosts", false}, {"ID=0123456789", false}, {"", false}};
  for (const Case& c : cases) {
    r.setText(kFramePhotoRef, QString::fromUtf8(c.ref));
    EXPECT_EQ(FramePhotoPath(f.s, r).isEmpty(), !c.named) << c.ref;
  }
  r.setText(kFramePhotoRef, "FILE=a.jpg");
  EXPECT_EQ(FramePhotoPath(f.s, r), f.imagePath("a.jpg"));
  // FramePhotoFileExists needs both the file on disk and kFrameHasPhoto set, shown by writing the
  // file and then clearing the flag.
  EXPECT_FALSE(FramePhotoFileExists(f.s, r));
  f.writePhoto("a.jpg", {10, 10});
  EXPECT_TRUE(FramePhotoFileExists(f.s, r));
  r.setNumber(kFrameHasPhoto, 0);
  EXPECT_FALSE(FramePhotoFileExists(f.s, r));
}
