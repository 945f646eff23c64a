// Empty frames show their placeholder on screen only: the page file's
// preview (which the page strip shows) keeps it, while every output (print
// picture, upload pages, page-flip and e-album pages, PDF) shows the page
// beneath the frame.
#include "canvas/layer_picture_codec.h"
#include "canvas/photo_decoder.h"
#include "editor/album_cover.h"
#include "editor/frames.h"
#include "editor/output_preview.h"
#include "editor/page_file.h"
#include "editor/page_strip.h"
#include "editor/spread_render.h"
#include "jobs/pageflip_data.h"
#include "jobs/pdf_export.h"
#include "jobs/upload_file_pictures.h"
#include "platform/progress.h"
#include "support/album_fixture.h"
#include "support/gui_application.h"

#include "album/page_file_container.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace vtl::jobs {
namespace {

const QColor kPlaceholder(220, 0, 220);

// Pixels of the placeholder's colour (JPEG leaves them near it).
int placeholderPixels(const QImage& picture) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      count += qRed(line[x]) > 150 && qGreen(line[x]) < 90 && qBlue(line[x]) > 150 ? 1 : 0;
    }
  }
  return count;
}

bool nearWhite(QRgb pixel) {
  return qRed(pixel) > 235 && qGreen(pixel) > 235 && qBlue(pixel) > 235;
}

QImage decoded(const QByteArray& jpeg) { return canvas::decodePhotoData(jpeg); }

// Every JPEG stream of a PDF file.
std::vector<QImage> pdfPictures(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray pdf = file.readAll();
  std::vector<QImage> pictures;
  const QByteArray start("\xFF\xD8\xFF");
  for (qsizetype at = pdf.indexOf(start); at >= 0; at = pdf.indexOf(start, at + 3)) {
    const qsizetype end = pdf.indexOf("endstream", at);
    pictures.push_back(decoded(pdf.mid(at, end < 0 ? -1 : end - at)));
  }
  return pictures;
}

// An album whose cover and spread 2 each hold an empty photo frame with
// placeholder art (its lowest and middle layers, as templates make them)
// on a white page.
class EmptyFrameOutputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureGuiApplication();
    ASSERT_TRUE(album.ok());
    for (const int spread : {0, 2}) {
      ASSERT_TRUE(editor::OpenSpread(s, spread));
      const int n = test::AddTestFrame(s.canvas, box(), 1);
      const QImage placeholder = test::SolidImage(box().size(), kPlaceholder);
      s.canvas.setLayerPicture(editor::ContentLayer(n), placeholder);
      const int lowest = editor::FrameLayers(n)[2];
      s.canvas.setLayerRect(lowest, box().adjusted(-6, -6, 6, 6));
      s.canvas.setLayerPicture(lowest,
                               test::SolidImage(box().size() + QSize(12, 12), kPlaceholder));
      ASSERT_TRUE(editor::SavePageFile(s, s.pageFilePath(spread)));
      EXPECT_NE(s.record.Pages[spread].CheckResult, QStringLiteral("OK"));
    }
    ASSERT_TRUE(editor::OpenSpread(s, 0));
  }

  // The frame on the right page, in canvas pixels.
  QRect box() const { return QRect(s.pageWidth() + 100, 100, 200, 150); }
  QString path(const QString& name) const { return album.folder.path(name); }

  test::AlbumFixture album{{.displayScale = 2.0, .spreads = 3}};
  editor::AlbumSession& s = album.session;
};

TEST_F(EmptyFrameOutputsTest, TheScreensPreviewKeepsThePlaceholderAndTheRenderCanLeaveItOut) {
  ASSERT_TRUE(editor::OpenSpread(s, 2));
  const QPoint centre = box().center();
  EXPECT_EQ(editor::RenderSpread(s, 1.0, false, editor::Placeholders::Drawn).pixel(centre),
            kPlaceholder.rgb());
  EXPECT_EQ(editor::RenderSpread(s, 1.0, false, editor::Placeholders::Omitted).pixel(centre),
            QColor(Qt::white).rgb());
  EXPECT_TRUE(editor::HoldsPlaceholder(s.canvas));

  // The page file's own preview is what the strip shows: with the placeholder.
  QByteArray stored;
  ASSERT_TRUE(album::ReadPagePreview(s.pageFilePath(2), stored));
  EXPECT_GT(placeholderPixels(decoded(stored)), 20000);
  // An output's preview of the same spread: the page only.
  QByteArray output;
  ASSERT_TRUE(editor::ReadOutputPreview(s, 2, output));
  const QImage shown = decoded(output);
  ASSERT_EQ(shown.size(), decoded(stored).size());
  EXPECT_EQ(placeholderPixels(shown), 0);
  EXPECT_TRUE(nearWhite(shown.pixel(centre)));
  // A spread without empty frames hands on its stored preview unchanged.
  QByteArray plain, plainStored;
  ASSERT_TRUE(editor::ReadOutputPreview(s, 1, plain));
  ASSERT_TRUE(album::ReadPagePreview(s.pageFilePath(1), plainStored));
  EXPECT_EQ(plain, plainStored);
}

TEST_F(EmptyFrameOutputsTest, PrintAndUploadPicturesShowThePageWhereTheFrameIs) {
  const UploadPictures print = PrintPicture(s, 2);
  ASSERT_EQ(print.jpegs.size(), 1u) << print.error.toStdString();
  const QImage printed = decoded(print.jpegs[0]);
  ASSERT_EQ(printed.width(), 2 * s.pageWidth() * 2);  // display scale 2
  EXPECT_EQ(placeholderPixels(printed), 0);
  EXPECT_TRUE(nearWhite(printed.pixel(box().center() * 2)));

  // The upload's page pictures (halves of the preview) and its covers.
  const UploadPictures halves = SpreadPictures(s, 2);
  ASSERT_EQ(halves.jpegs.size(), 2u) << halves.error.toStdString();
  const QImage right = decoded(halves.jpegs[1]);
  EXPECT_EQ(placeholderPixels(right), 0);
  EXPECT_TRUE(nearWhite(right.pixel(box().center() - QPoint(s.pageWidth(), 0))));
  const UploadPictures covers = SpreadPictures(s, 0);
  ASSERT_EQ(covers.jpegs.size(), 2u) << covers.error.toStdString();
  for (const QByteArray& cover : covers.jpegs) EXPECT_EQ(placeholderPixels(decoded(cover)), 0);
  EXPECT_EQ(placeholderPixels(decoded(UploadCoverPicture(s, 20))), 0);
}

TEST_F(EmptyFrameOutputsTest, PageflipAndEAlbumPagesShowThePage) {
  platform::Progress progress;
  const QString target = path(QStringLiteral("ealbum"));
  const PageflipOutcome outcome = WritePageflipExport(s, target, false, progress);
  ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
  const QStringList pages = QDir(target + QStringLiteral("/Photo")).entryList(QDir::Files);
  int pictures = 0;
  for (const QString& page : pages) {
    if (page.endsWith(QStringLiteral(".xml")) || page.endsWith(QStringLiteral(".js"))) continue;
    QFile file(target + QStringLiteral("/Photo/") + page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QImage picture = decoded(file.readAll());
    ASSERT_FALSE(picture.isNull()) << page.toStdString();
    EXPECT_EQ(placeholderPixels(picture), 0) << page.toStdString();
    ++pictures;
  }
  EXPECT_EQ(pictures, 6);  // two covers, spreads 1 and 2 in halves
  // The cover the album file keeps for album lists is the screen's.
  EXPECT_GT(placeholderPixels(editor::RenderAlbumCover(s, editor::kCoverFront, false,
                                                       editor::Placeholders::Drawn)),
            0);
}

TEST_F(EmptyFrameOutputsTest, ThePdfShowsThePage) {
  platform::Progress progress;
  const QString pdf = path(QStringLiteral("book.pdf"));
  const PdfExportOutcome outcome = ExportAlbumPdf(s, pdf, progress);
  ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
  const std::vector<QImage> pictures = pdfPictures(pdf);
  ASSERT_EQ(pictures.size(), 3u);  // one print picture per spread
  for (const QImage& picture : pictures) {
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(placeholderPixels(picture), 0);
  }
  EXPECT_TRUE(nearWhite(pictures[2].pixel(box().center() * 2)));
}

}  // namespace
}  // namespace vtl::jobs
