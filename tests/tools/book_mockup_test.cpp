/*
 * Checks the book mock-up scenes that WriteBookMockups writes for each page size class, and how
 * the editor composes an album's cover into them. The parameterised fixture writes every mock-up
 * into the app's Data/Thumb folder and sets the session's size class to the parameter. It reads
 * the class's file back through decodeLayerStream, as the program loads it. Tests find the FRONT
 * and BACK layers by name and paint a cover whose eight quadrants each have their own colour. They
 * render it with RenderAlbumCover or DrawAlbumCover and sample pixels at fractions of those
 * layers' rectangles. Invalid classes and an unwritable folder must report failure.
 */
#include "authoring/book_mockup.h"

#include "album/page_file_container.h"
#include "canvas/compositor.h"
#include "canvas/layer_stream.h"
#include "editor/album_cover.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"
#include "support/album_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include <gtest/gtest.h>

using namespace vtl;
using namespace vtl::authoring;

namespace {

// The cover spread's preview: back cover left, front cover right, each in
// four quadrants of its own colour, so a shifted, mirrored or swapped cover shows.
const QRgb kBack[4] = {qRgb(200, 40, 40), qRgb(220, 160, 30), qRgb(120, 30, 90), qRgb(90, 60, 20)};
const QRgb kFront[4] = {qRgb(30, 60, 200), qRgb(30, 170, 170), qRgb(40, 140, 40),
                        qRgb(20, 20, 110)};

// Paints a spread twice the page width, with the back on the left and the front on the right.
// Quadrant q sits at column q % 2 and row q / 2. Each rectangle is one pixel wider and taller than
// half, so an odd side leaves no unpainted seam: a 301-wide page halves to 150, and 151 covers the
// last column.
QImage quadrantCover(QSize page) {
  QImage image(2 * page.width(), page.height(), QImage::Format_RGB32);
  QPainter p(&image);
  const int w = page.width(), h = page.height();
  for (int half = 0; half < 2; ++half) {
    const QRgb* colours = half == 0 ? kBack : kFront;
    for (int q = 0; q < 4; ++q) {
      p.fillRect(QRect(half * w + (q % 2) * (w / 2), (q / 2) * (h / 2), w / 2 + 1, h / 2 + 1),
                 QColor::fromRgb(colours[q]));
    }
  }
  return image;
}

// Cover page sizes for the test covers: class 0 wider than tall, class 1 square, and every other
// value taller than wide.
QSize pageOf(int sizeClass) {
  switch (sizeClass) {
    case 0: return QSize(301, 221);
    case 1: return QSize(296, 296);
    default: return QSize(221, 301);
  }
}

// Index of the one layer whose upper-cased name equals name, so name must be passed in upper case.
// The result is -1 for none and -2 for two matches. Both negatives, and the background at index 0,
// fail the tests' ASSERT_GT(..., 0).
int layerNamed(const canvas::LayeredImage& image, const QString& name) {
  int found = -1;
  for (int i = 0; i < image.layerCount(); ++i) {
    if (image.layer(i).name.toUpper() != name) continue;
    if (found >= 0) return -2;  // a second one
    found = i;
  }
  return found;
}

// The point at fractions fx, fy across r, truncated toward r's origin: a 200-wide r at x 10 with
// fx 0.25 gives x 60.
QPoint at(const QRect& r, double fx, double fy) {
  return QPoint(r.x() + int(r.width() * fx), r.y() + int(r.height() * fy));
}

::testing::AssertionResult colourNear(const QImage& image, QPoint p, QRgb expected,
                                      int tolerance = 32) {
  // Every channel must lie within tolerance of expected. The failure message names the pixel and
  // both colours, so a shifted or swapped cover can be read from the log.
  const QRgb got = image.pixel(p);
  const bool ok = std::abs(qRed(got) - qRed(expected)) <= tolerance &&
                  std::abs(qGreen(got) - qGreen(expected)) <= tolerance &&
                  std::abs(qBlue(got) - qBlue(expected)) <= tolerance;
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << p.x() << "," << p.y() << ") is " << qRed(got) << "," << qGreen(got)
         << "," << qBlue(got) << ", expected about " << qRed(expected) << ","
         << qGreen(expected) << "," << qBlue(expected);
}

// True when got lies within tolerance, channel by channel, of any of the four given colours. It is
// used to prove that no front-cover quadrant leaks past FRONT's edges.
bool nearAny(QRgb got, const QRgb* colours, int tolerance = 40) {
  for (int i = 0; i < 4; ++i) {
    if (std::abs(qRed(got) - qRed(colours[i])) <= tolerance &&
        std::abs(qGreen(got) - qGreen(colours[i])) <= tolerance &&
        std::abs(qBlue(got) - qBlue(colours[i])) <= tolerance) {
      return true;
    }
  }
  return false;
}

// A cover a person would recognise, for looking at the scenes: a sky over
// hills on the front, a calm plain back with a small emblem.
QImage paintedCover(QSize page) {
  QImage image(2 * page.width(), page.height(), QImage::Format_RGB32);
  const int w = page.width(), h = page.height();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(QRect(0, 0, w, h), QColor(236, 231, 220));
  p.setBrush(QColor(180, 120, 90));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(w / 2.0, h * 0.8), w * 0.05, w * 0.05);
  QLinearGradient sky(0, 0, 0, h);
  sky.setColorAt(0, QColor(80, 140, 210));
  sky.setColorAt(1, QColor(250, 200, 150));
  p.fillRect(QRect(w, 0, w, h), sky);
  p.setBrush(QColor(255, 240, 200));
  p.drawEllipse(QPointF(w * 1.7, h * 0.3), w * 0.08, w * 0.08);
  QPainterPath hills;
  hills.moveTo(w, h * 0.7);
  hills.cubicTo(w * 1.3, h * 0.5, w * 1.5, h * 0.8, w * 2.0, h * 0.6);
  hills.lineTo(w * 2.0, h);
  hills.lineTo(w, h);
  p.setBrush(QColor(60, 110, 70));
  p.drawPath(hills);
  p.fillRect(QRectF(w * 1.2, h * 0.12, w * 0.6, h * 0.05), QColor(255, 255, 255, 200));
  return image;
}

// Parameterised by the size class, run for 0, 1 and 2.
class BookMockup : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // Everything below depends on a usable album fixture.
    ASSERT_TRUE(album.ok());
    platform::setAppFolder(album.folder.path(QStringLiteral("app")));
    thumbFolder = album.folder.path(QStringLiteral("app/Data/Thumb"));
    QString error;
    // The mock-ups are written under the fixture folder's app/Data/Thumb, where the tests then
    // read them through CoverMockupPath.
    ASSERT_TRUE(WriteBookMockups(thumbFolder, &error)) << error.toStdString();
    // The rendering calls take the session, and the tests expect their output to match this
    // class's mock-up, so Size must equal the parameter.
    album.session.record.Size = GetParam();
  }
  void TearDown() override { platform::setAppFolder(QString()); }

  // Stores the preview as page 0's JPEG at quality 95 with empty layer data; the cover renders
  // take the cover from there.
  void putCover(const QImage& preview) {
    ASSERT_TRUE(album::WritePageFile(album.session.pageFilePath(0), test::JpegBytes(preview, 95),
                                     QByteArray()));
  }
  // The mock-up as the program loads it.
  canvas::LayeredImage written() const {
    // A missing or undecodable file gives an empty image, which the first test catches with
    // ASSERT_GT on its width.
    const auto bytes = platform::readWholeFile(editor::CoverMockupPath(GetParam()));
    if (!bytes) return {};
    return canvas::decodeLayerStream(*bytes).value_or(canvas::LayeredImage());
  }

  // With VTL_MOCKUP_OUT set, the mock-up file, its scene as it stands and
  // with a painted cover in it go there, for a person to look at.
  void writeForALook() {
    const QString out = qEnvironmentVariable("VTL_MOCKUP_OUT");
    if (out.isEmpty()) return;
    ASSERT_TRUE(QDir().mkpath(out));
    const QString n = QString::number(GetParam());
    const QString file = out + QLatin1Char('/') + BookMockupFileName(GetParam());
    // QFile::copy does not overwrite an existing file, so an earlier copy is removed first.
    QFile::remove(file);
    EXPECT_TRUE(QFile::copy(editor::CoverMockupPath(GetParam()), file));
    EXPECT_TRUE(canvas::RenderLayeredImage(written()).save(out + QStringLiteral("/mockup-") + n +
                                                           QStringLiteral(".png")));
    // Replaces the test's cover with the painted one, so this call must come after the test's own
    // pixel checks.
    putCover(paintedCover(pageOf(GetParam())));
    for (int mode : {editor::kCoverFront, editor::kCoverBack, editor::kCoverThumbnail}) {
      const QImage cover =
          editor::RenderAlbumCover(album.session, mode, mode == editor::kCoverBack);
      EXPECT_TRUE(cover.save(out + QStringLiteral("/cover-%1-mode%2.png").arg(n).arg(mode)));
    }
  }

  test::AlbumFixture album{{.spreads = 2}};
  QString thumbFolder;
};

// For every class, FRONT and BACK lie inside the canvas with the class's CoverAspect to within
// 0.01. FRONT is larger than BACK and has the higher layer index.
TEST_P(BookMockup, FrontAndBackHaveThePageAspectOfTheClass) {
  const int sizeClass = GetParam();
  const canvas::LayeredImage mockup = written();
  ASSERT_GT(mockup.width(), 0);
  const int front = layerNamed(mockup, QStringLiteral("FRONT"));
  const int back = layerNamed(mockup, QStringLiteral("BACK"));
  ASSERT_GT(front, 0);
  ASSERT_GT(back, 0);
  const QRect canvasRect(0, 0, mockup.width(), mockup.height());
  for (int layer : {front, back}) {
    SCOPED_TRACE(mockup.layer(layer).name.toStdString());
    const QRect r = mockup.layerRect(layer);
    EXPECT_TRUE(canvasRect.contains(r));
    EXPECT_NEAR(double(r.width()) / r.height(), CoverAspect(sizeClass), 0.01);
  }
  // The front cover is the largest thing in the scene and sits on top of the rear book.
  EXPECT_GT(mockup.layerRect(front).width() * mockup.layerRect(front).height(),
            mockup.layerRect(back).width() * mockup.layerRect(back).height());
  EXPECT_GT(front, back);
  // Fills a square thumbnail well, and the front cover stays legible in it.
  const double sceneAspect = double(mockup.width()) / mockup.height();
  EXPECT_GT(sceneAspect, 0.75);
  EXPECT_LT(sceneAspect, 1.34);
  // FRONT must be at least half the scene's width, relaxed to 45% for the portrait class 2. For a
  // 1000-wide scene, FRONT must be wider than 450 pixels for class 2 and wider than 500 otherwise.
  EXPECT_GT(mockup.layerRect(front).width() * 2, mockup.width() * (sizeClass == 2 ? 0.9 : 1.0));
  // The background has no picture, so the reader's background colour shows.
  EXPECT_TRUE(mockup.layer(0).picture.isNull());
}

TEST_P(BookMockup, CoverCodePutsTheCoversWhereFrontAndBackAre) {
  putCover(quadrantCover(pageOf(GetParam())));
  const canvas::LayeredImage mockup = written();
  const QRect front = mockup.layerRect(layerNamed(mockup, QStringLiteral("FRONT")));
  const QRect back = mockup.layerRect(layerNamed(mockup, QStringLiteral("BACK")));
  // A corner of the rear cover that the front book leaves in view.
  const QPoint backInView = at(back, 0.15, 0.15);
  // The sample point must be clear of FRONT by 20 pixels on the left and 40 on the other sides, so
  // that only the rear cover can show there.
  ASSERT_FALSE(front.adjusted(-20, -40, 40, 40).contains(backInView));

  const QImage cover = editor::RenderAlbumCover(album.session, editor::kCoverFront, false);
  // The front render has the mock-up canvas's size, so mock-up coordinates address it directly.
  ASSERT_EQ(cover.size(), QSize(mockup.width(), mockup.height()));
  // Each quadrant of the front cover lands in its quadrant of FRONT, upright.
  for (int q = 0; q < 4; ++q) {
    SCOPED_TRACE(q);
    // Samples each quadrant's centre, at 0.25 or 0.75 across and down; q 3, for example, samples
    // FRONT at (0.75, 0.75).
    EXPECT_TRUE(colourNear(cover, at(front, 0.25 + 0.5 * (q % 2), 0.25 + 0.5 * (q / 2)),
                           kFront[q]));
  }
  EXPECT_TRUE(colourNear(cover, backInView, kBack[0]));
  // Nothing of the cover outside the two books: white around them.
  EXPECT_TRUE(colourNear(cover, QPoint(2, 2), qRgb(255, 255, 255), 3));
  EXPECT_TRUE(colourNear(cover, QPoint(cover.width() - 3, 2), qRgb(255, 255, 255), 3));
  // Just outside FRONT's sides the front cover's colours do not show.
  for (const QPoint& outside : {QPoint(front.x() - 4, front.center().y()),
                                QPoint(front.center().x(), front.bottom() + 5)}) {
    SCOPED_TRACE(outside.x());
    EXPECT_FALSE(nearAny(cover.pixel(outside), kFront)) << outside.x() << "," << outside.y();
  }

  // Seen from behind the covers change places; black shows round the books.
  const QImage behind = editor::RenderAlbumCover(album.session, editor::kCoverBack, true);
  ASSERT_EQ(behind.size(), cover.size());
  EXPECT_TRUE(colourNear(behind, at(front, 0.25, 0.25), kBack[0]));
  EXPECT_TRUE(colourNear(behind, backInView, kFront[0]));
  EXPECT_TRUE(colourNear(behind, QPoint(2, 2), qRgb(0, 0, 0), 3));
  writeForALook();
}

// The thumbnail's longer side is kCoverThumbnailSide. Mock-up coordinates are scaled by the width
// ratio f to find FRONT's bottom-right quadrant, checked at tolerance 40 because the output is
// JPEG.
TEST_P(BookMockup, AlbumFileThumbnailShowsTheFrontCoverInTheBook) {
  putCover(quadrantCover(pageOf(GetParam())));
  const canvas::LayeredImage mockup = written();
  const QRect front = mockup.layerRect(layerNamed(mockup, QStringLiteral("FRONT")));
  const QString target = album.folder.path(QStringLiteral("thumb.jpg"));
  ASSERT_TRUE(editor::DrawAlbumCover(album.session, target, editor::kCoverThumbnail, false,
                                     editor::kCoverOutputBest));
  const QImage thumb(target, "JPEG");
  ASSERT_FALSE(thumb.isNull());
  EXPECT_EQ(std::max(thumb.width(), thumb.height()), editor::kCoverThumbnailSide);
  const double f = double(thumb.width()) / mockup.width();
  const QPoint p = at(front, 0.75, 0.75);
  EXPECT_TRUE(colourNear(thumb, QPoint(int(p.x() * f), int(p.y() * f)), kFront[3], 40));
}

INSTANTIATE_TEST_SUITE_P(SizeClasses, BookMockup, ::testing::Values(0, 1, 2));

// Classes -1 and 3 build nothing and have no file name. Writing them fails with an error and
// creates no file, while class 2's file is named 2.abt.
TEST(BookMockupFile, OnlyTheThreeClassesHaveOne) {
  test::TestFolder folder;
  for (int sizeClass : {-1, 3}) {
    SCOPED_TRACE(sizeClass);
    EXPECT_FALSE(BuildBookMockup(sizeClass));
    EXPECT_EQ(BookMockupFileName(sizeClass), QString());
    QString error;
    const QString path = folder.path(QStringLiteral("x.abt"));
    EXPECT_FALSE(WriteBookMockup(sizeClass, path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
  }
  EXPECT_EQ(BookMockupFileName(2), QStringLiteral("2.abt"));
}

// A plain file named Thumb stands where the folder should be: writing fails, the error names the
// place, and the file keeps its bytes.
TEST(BookMockupFile, AnUnwritablePlaceIsReportedAndLeavesNothing) {
  test::TestFolder folder;
  // A file where the folder should be.
  folder.write(QStringLiteral("Thumb"), QByteArray("in the way"));
  QString error;
  EXPECT_FALSE(WriteBookMockups(folder.path(QStringLiteral("Thumb")), &error));
  EXPECT_TRUE(error.contains(QStringLiteral("Thumb"))) << error.toStdString();
  EXPECT_EQ(folder.read(QStringLiteral("Thumb")), QByteArray("in the way"));
}

}  // namespace
