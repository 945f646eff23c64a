/*
 * Tests DrawAlbumCover. It takes the cover spread's preview from its page file and treats the left
 * half as the back cover and the right half as the front cover. It places the halves into the BACK
 * and front layers of the mock-up stored as Data/Thumb/<size class>.abt in the app folder, and
 * writes a JPEG. The mode picks which half lands in the front layer, or a 140-pixel-wide
 * thumbnail. The output kind sets the JPEG quality. Without a readable mock-up, the chosen half is
 * written alone. Any failure leaves no file behind.
 */
#include "editor/album_cover.h"

#include "album/page_file_container.h"
#include "canvas/layer_stream.h"
#include "platform/app_folders.h"
#include "support/test_folder.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>

#include <functional>

#include <gtest/gtest.h>

using namespace vtl;
using namespace vtl::editor;

namespace {

// Far apart in every channel, so each colour stays recognisable after JPEG compression.
const QRgb kBackCoverRed = qRgb(200, 30, 30);
const QRgb kFrontCoverBlue = qRgb(30, 30, 200);
// Where the test mock-up (400 x 300) draws the covers.
const QRect kBackRect(20, 50, 150, 200);
const QRect kFrontRect(210, 50, 150, 200);

QByteArray jpegOf(const QImage& image, int quality = 95) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", quality);
  return bytes;
}

// A cover spread preview: back cover red on the left, front cover blue on the right.
QImage twoColourCover(int w = 200, int h = 100) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) image.setPixel(x, y, x < w / 2 ? kBackCoverRed : kFrontCoverBlue);
  }
  return image;
}

// Random pixels compress poorly, so the JPEG quality shows in the file size. The fixed seed keeps
// those sizes the same on each run.
QImage noisyCover() {
  QImage image(400, 200, QImage::Format_RGB32);
  QRandomGenerator random(7);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, random.generate() | 0xff000000u);
  }
  return image;
}

// A book mock-up: a background (its own picture, or none where the book is
// transparent) and the two cover layers; one name in lower case, as a
// mock-up tool may write it.
canvas::LayeredImage mockup(const QImage& background) {
  canvas::LayeredImage image;
  image.newBlankImage(400, 300);
  image.setLayerPicture(0, background);
  canvas::Layer back;
  back.name = QStringLiteral("BACK");
  back.left = kBackRect.left();
  back.top = kBackRect.top();
  back.width = kBackRect.width();
  back.height = kBackRect.height();
  image.addLayer(back);
  // The copy keeps back's top, width and height; only the name and the left edge change.
  canvas::Layer front = back;
  front.name = QStringLiteral("front");
  front.left = kFrontRect.left();
  image.addLayer(front);
  return image;
}

QImage filled(QRgb colour, QImage::Format format = QImage::Format_RGB32) {
  QImage image(400, 300, format);
  image.fill(colour);
  return image;
}

// A per-channel tolerance of 24 absorbs JPEG error. Alpha is not compared.
bool near(QRgb a, QRgb b, int tolerance = 24) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

::testing::AssertionResult colourIs(const QImage& image, QPoint at, QRgb expected) {
  const QRgb got = image.pixel(at);
  if (near(got, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << at.x() << "," << at.y() << ") is " << qRed(got) << "," << qGreen(got)
         << "," << qBlue(got) << ", expected " << qRed(expected) << "," << qGreen(expected) << ","
         << qBlue(expected);
}

class AlbumCover : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.ok());
    // Mock-ups written under app/Data/Thumb are read from here. TearDown clears the setting again.
    platform::setAppFolder(folder.path(QStringLiteral("app")));
    session.albumFolder = folder.path(QStringLiteral("album"));
    session.record.Name = QStringLiteral("封面测试");
    // Size 0 selects the mock-up 0.abt.
    session.record.Size = 0;
    session.record.Pages.assign(1, album::SpreadEntry{});
    // The page path is stored relative and with a backslash. pageFilePath resolves it under
    // albumFolder.
    session.record.Pages[0].PageFile = QStringLiteral("page\\1.pag");
    session.record.PageCount = 1;
    writeCover(twoColourCover());
  }
  void TearDown() override { platform::setAppFolder(QString()); }

  void writeCover(const QImage& preview) {
    // Writing a placeholder first creates album/page, so the page file can be written into it.
    folder.write(QStringLiteral("album/page/.keep"), {});
    // The page file holds only the JPEG preview and an empty layer stream.
    ASSERT_TRUE(album::WritePageFile(session.pageFilePath(0), jpegOf(preview), QByteArray()));
  }
  void writeMockup(int sizeClass, const canvas::LayeredImage& image) {
    ASSERT_FALSE(folder.write(QStringLiteral("app/Data/Thumb/%1.abt").arg(sizeClass),
                              canvas::encodeLayerStream(image)).isEmpty());
  }
  QImage draw(int mode, bool black = false, int kind = kCoverOutputBest) {
    const QString target = folder.path(QStringLiteral("cover.jpg"));
    // Removing the previous output keeps an older file from being read back after a failed draw.
    QFile::remove(target);
    if (!DrawAlbumCover(session, target, mode, black, kind)) return {};
    return QImage(target, "JPEG");
  }

  test::TestFolder folder;
  AlbumSession session;
};

TEST_F(AlbumCover, EachModePutsTheRightCoverIntoFrontAndBack) {
  writeMockup(0, mockup(filled(qRgb(255, 255, 255))));
  struct Case { int mode; QSize size; QRgb front; QRgb back; };
  const Case cases[] = {
      {kCoverFront, QSize(400, 300), kFrontCoverBlue, kBackCoverRed},
      {kCoverBack, QSize(400, 300), kBackCoverRed, kFrontCoverBlue},
      {kCoverThumbnail, QSize(140, 105), kFrontCoverBlue, kBackCoverRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const QImage cover = draw(c.mode);
    ASSERT_FALSE(cover.isNull());
    EXPECT_EQ(cover.size(), c.size);
    // Points on the 400-wide mock-up are scaled to the output. f is 1 for front and back, and 140
    // / 400 = 0.35 for the thumbnail. So the front centre (284, 149) maps to (99, 52).
    const double f = double(c.size.width()) / 400;
    auto at = [f](QPoint p) { return QPoint(int(p.x() * f), int(p.y() * f)); };
    EXPECT_TRUE(colourIs(cover, at(kFrontRect.center()), c.front));
    EXPECT_TRUE(colourIs(cover, at(kBackRect.center()), c.back));
    // (5, 5) lies outside both cover rectangles, so it shows the mock-up's own background.
    EXPECT_TRUE(colourIs(cover, at(QPoint(5, 5)), qRgb(255, 255, 255)));  // the mock-up itself
  }
}

TEST_F(AlbumCover, BlackBackgroundShowsWhereTheMockupIsTransparent) {
  struct Case { const char* what; QImage background; bool black; QRgb corner; };
  const Case cases[] = {
      {"transparent, white", filled(qRgba(0, 0, 0, 0), QImage::Format_ARGB32), false,
       qRgb(255, 255, 255)},
      {"transparent, black", filled(qRgba(0, 0, 0, 0), QImage::Format_ARGB32), true, qRgb(0, 0, 0)},
      {"opaque table, black", filled(qRgb(40, 160, 40)), true, qRgb(40, 160, 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Where the background is transparent, the corner is white, or black when black is set. An
    // opaque background shows its own colour either way.
    writeMockup(0, mockup(c.background));
    const QImage cover = draw(kCoverFront, c.black);
    ASSERT_FALSE(cover.isNull());
    EXPECT_TRUE(colourIs(cover, QPoint(5, 5), c.corner));
    EXPECT_TRUE(colourIs(cover, kFrontRect.center(), kFrontCoverBlue));
  }
}

TEST_F(AlbumCover, OutputKindSetsTheCompression) {
  writeMockup(0, mockup(filled(qRgb(255, 255, 255))));
  writeCover(noisyCover());
  const QString best = folder.path(QStringLiteral("best.jpg"));
  const QString upload = folder.path(QStringLiteral("upload.jpg"));
  ASSERT_TRUE(DrawAlbumCover(session, best, kCoverFront, false, 2));
  ASSERT_TRUE(DrawAlbumCover(session, upload, kCoverFront, false, 20));
  EXPECT_EQ(QImage(best, "JPEG").size(), QSize(400, 300));
  EXPECT_EQ(QImage(upload, "JPEG").size(), QSize(400, 300));
  // The best kind must give a file more than 5 / 4 the size of the upload kind's file, whose
  // quality is 80.
  EXPECT_GT(QFileInfo(best).size(), QFileInfo(upload).size() * 5 / 4);
  EXPECT_EQ(CoverJpegQuality(20), 80);
}

TEST_F(AlbumCover, WithoutMockupTheHalfForFrontStandsAlone) {
  // No mock-up for class 1, none can exist for class 7; an unreadable one counts as none.
  folder.write(QStringLiteral("app/Data/Thumb/2.abt"), QByteArray("not a layered image"));
  for (int sizeClass : {1, 7, 2}) {
    SCOPED_TRACE(sizeClass);
    session.record.Size = sizeClass;
    const QImage front = draw(kCoverFront);
    ASSERT_FALSE(front.isNull());
    // Without a mock-up, the 100 x 100 half of the 200 x 100 preview is written as it is, while
    // the thumbnail comes out at 140 x 140.
    EXPECT_EQ(front.size(), QSize(100, 100));
    EXPECT_TRUE(colourIs(front, QPoint(50, 50), kFrontCoverBlue));
    EXPECT_TRUE(colourIs(draw(kCoverBack), QPoint(50, 50), kBackCoverRed));
    EXPECT_EQ(draw(kCoverThumbnail).size(), QSize(140, 140));
  }
}

TEST_F(AlbumCover, NothingIsWrittenWithoutACoverToDraw) {
  const QString target = folder.path(QStringLiteral("cover.jpg"));
  struct Case { const char* what; std::function<void()> change; int mode; };
  // Each case breaks one thing. No mock-up is written, so a failure here never comes from the
  // mock-up.
  const Case cases[] = {
      {"no spreads", [&] { session.record.Pages.clear(); session.record.PageCount = 0; }, 0},
      {"cover page missing", [&] { session.record.Pages[0].PageFile = QStringLiteral("page\\9.pag"); }, 0},
      {"cover page damaged", [&] { folder.write(QStringLiteral("album/page/1.pag"), "ALB\x05"); }, 0},
      {"cover page outside the album folder",
       [&] {
         // The copy is a valid page file, but its stored path leads out of the album folder, so it
         // is refused.
         QFile::copy(session.pageFilePath(0), folder.path(QStringLiteral("outside.pag")));
         session.record.Pages[0].PageFile = QStringLiteral("..\\outside.pag");
       },
       0},
      {"unknown mode", [] {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp rebuilds the session and rewrites the cover, so each case starts from a drawable
    // album.
    SetUp();
    c.change();
    EXPECT_FALSE(DrawAlbumCover(session, target, c.mode, false, 2));
    EXPECT_FALSE(QFileInfo::exists(target));
  }
}

}  // namespace
