/*
 * Builds an album on disk for editor tests and supplies the pictures and files around it. The
 * constructor fills the session's record from AlbumOptions and creates the album folder with
 * image, page and upload subfolders. It then writes one blank white spread into every page file
 * and strip entry. Free helpers make solid and gradient pictures, encode them with the program's
 * JPEG codec and add photo frames to layered images. Further helpers write templates, a catalogue
 * and product albums under an application folder; WriteTestProduct reads the thumb.jpg that
 * WriteTestCatalogue writes.
 */
#include "support/album_fixture.h"

#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "album/page_file_container.h"
#include "canvas/compositor.h"
#include "canvas/layer_picture_codec.h"
#include "canvas/layer_stream.h"
#include "editor/frames.h"
#include "platform/code_page.h"
#include "template/template_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vtl::test {

namespace {

// The image is twice the page width because a spread is two pages side by side: 500 x 400 pages
// give a 1000 x 400 canvas.
canvas::LayeredImage blankSpread(int pageWidth, int pageHeight) {
  canvas::LayeredImage image;
  image.newBlankImage(2 * pageWidth, pageHeight);
  image.setBackgroundColor(QStringLiteral("255,255,255"));
  return image;
}

}  // namespace

AlbumFixture::AlbumFixture(const AlbumOptions& options) {
  album::AlbumRecord& record = session.record;
  record.Width = options.pageWidth;
  record.Height = options.pageHeight;
  record.Res = options.res;
  record.MaxPage = options.maxPage;
  record.MinPage = options.minPage;
  record.Name = options.name;
  // Print pixels are the page size times the display scale, truncated: a 500-wide page at scale
  // 1.5 gives 750.
  record.RealPixelWidth = static_cast<int>(options.pageWidth * options.displayScale);
  record.RealPixelHeight = static_cast<int>(options.pageHeight * options.displayScale);
  session.displayScale = options.displayScale;
  session.albumFolder = folder.path(QStringLiteral("album"));

  // Because of the &&, m_ok stays false after the first failed step, and the later mkpath and
  // WritePageFile calls are then not made; the record and the strip are still filled.
  m_ok = folder.ok();
  for (const char* sub : {"image", "page", "upload"}) {
    m_ok = m_ok && QDir().mkpath(session.albumFolder + QLatin1Char('/') + QLatin1String(sub));
  }

  // One blank spread is rendered and encoded once, and every page file and strip preview reuses
  // it: the preview at JPEG quality 95, the layer stream at 90.
  const canvas::LayeredImage blank = blankSpread(options.pageWidth, options.pageHeight);
  const QByteArray preview = JpegBytes(canvas::RenderLayeredImage(blank), 95);
  const QByteArray stream = canvas::encodeLayerStream(blank, 90);
  for (int i = 0; i < options.spreads; ++i) {
    album::SpreadEntry entry;
    // Page file names count from 1 with a backslash separator, so spread 0 is "page\1.pag".
    entry.PageFile = QStringLiteral("page\\%1.pag").arg(i + 1);
    record.Pages.push_back(entry);
    m_ok = m_ok && album::WritePageFile(session.pageFilePath(i), preview, stream);
    session.strip.push_back({preview});
  }
  record.PageCount = options.spreads;

  // -1, or any index not below the spread count, leaves the current spread and the canvas as the
  // session had them.
  if (options.currentSpread >= 0 && options.currentSpread < options.spreads) {
    session.currentSpread = options.currentSpread;
    session.canvas = blank;
  }
}

QString AlbumFixture::photoPath(const QString& fileName) const {
  return session.imageFolder() + QLatin1Char('/') + fileName;
}

QString AlbumFixture::writePhoto(const QString& fileName, QSize size, QColor colour) const {
  const QString path = photoPath(fileName);
  return WriteJpeg(path, SolidImage(size, colour)) ? path : QString();
}

QString AlbumFixture::writeGradientPhoto(const QString& fileName, QSize size) const {
  const QString path = photoPath(fileName);
  return WriteJpeg(path, GradientImage(size)) ? path : QString();
}

QImage SolidImage(QSize size, QColor colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

QImage GradientImage(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  // The divisors are at least 1, so one-pixel pictures do not divide by zero; at width 256, x =
  // 255 gives red 255 * 255 / 255 = 255.
  const int w = std::max(1, size.width() - 1);
  const int h = std::max(1, size.height() - 1);
  for (int y = 0; y < size.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < size.width(); ++x) line[x] = qRgb(x * 255 / w, y * 255 / h, 128);
  }
  return image;
}

QByteArray JpegBytes(const QImage& image, int quality) {
  QByteArray bytes;
  canvas::JpegCodec codec;
  codec.append(bytes, canvas::preparePicture(image).image, quality);
  return bytes;
}

bool WriteJpeg(const QString& path, const QImage& image, int quality) {
  const QByteArray bytes = JpegBytes(image, quality);
  // An empty encoding fails before any folder is made, and the write succeeds only if every byte
  // was written.
  if (bytes.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int AddTestFrame(canvas::LayeredImage& image, QRect box, int side, const QString& fileName,
                 const QImage& picture, QRect pictureRect, int kind) {
  // The new frame's layers all get the box, and the frame number is taken as the frame count after
  // adding.
  const auto layers = editor::AddFrame(image);
  for (int layer : layers) image.setLayerRect(layer, box);
  const int frame = editor::FrameCount(image);
  editor::FrameRecord record;
  record.setNumber(editor::kFrameKind, kind);
  record.setNumber(editor::kFrameCoversBox, 1);
  record.setNumber(editor::kFrameSide, side);
  // Without a file name, the frame gets neither a photo reference nor the has-photo number and
  // stays an empty frame.
  if (!fileName.isEmpty()) {
    record.setText(editor::kFramePhotoRef, QStringLiteral("FILE=") + fileName);
    record.setNumber(editor::kFrameHasPhoto, 1);
  }
  editor::WriteFrame(image, frame, record);
  if (!picture.isNull()) {
    const int content = editor::ContentLayer(frame);
    // An empty pictureRect puts the picture over the whole box.
    image.setLayerRect(content, pictureRect.isEmpty() ? box : pictureRect);
    image.setLayerPicture(content, picture);
  }
  return frame;
}

bool WriteTestTemplate(const QString& path, QSize pageSize, const QList<QRect>& frames) {
  canvas::LayeredImage image;
  // A template covers a single page, not a spread.
  if (!image.newBlankImage(pageSize.width(), pageSize.height())) return false;
  for (const QRect& box : frames) AddTestFrame(image, box, 0);
  templates::TemplateHeader header;
  header.name = platform::toCodePage(QStringLiteral("test"));
  header.version = 3;
  header.kind = 1;
  header.frameCount = static_cast<std::int32_t>(frames.size());
  const QByteArray stream = canvas::encodeLayerStream(image, 90);
  return !stream.isEmpty() &&
         templates::WriteTemplateFile(path, header, JpegBytes(canvas::RenderLayeredImage(image)),
                                      stream);
}

bool DescribeNewTestAlbum(editor::AlbumSession& s, const QString& appFolder,
                          const QString& albumFolder, int spreads) {
  const QString templates = appFolder + QStringLiteral("/Data/template");
  if (!QDir().mkpath(templates) ||
      !WriteTestTemplate(templates + QStringLiteral("/one.tpt"), QSize(681, 500),
                         {QRect(50, 50, 300, 200)})) {
    return false;
  }
  album::AlbumRecord& r = s.record;
  r.Name = QStringLiteral("新相册");
  r.Width = 681;
  r.Height = 500;
  r.RealPixelWidth = 3010;
  r.RealPixelHeight = 2210;
  r.MinPage = 2;
  r.MaxPage = 30;
  r.PageCount = spreads;
  r.Pages.resize(spreads);
  // Every spread uses "one" on both sides, the only template written here.
  for (auto& page : r.Pages) page.TemplateLeft = page.TemplateRight = QStringLiteral("one");
  s.albumFolder = albumFolder;
  return true;
}

bool WriteTestCatalogue(const QString& appFolder) {
  const QSize page(681, 500);
  return WriteTestTemplate(appFolder + QStringLiteral("/Data/template/one.tpt"), page,
                           {QRect(60, 60, 560, 380)}) &&
         WriteTestTemplate(appFolder + QStringLiteral("/Data/template/two.tpt"), page,
                           {QRect(30, 80, 300, 300), QRect(350, 80, 300, 300)}) &&
         WriteJpeg(appFolder + QStringLiteral("/thumb.jpg"), GradientImage({320, 240}));
}

QString WriteTestProduct(const QString& appFolder, const QString& file, const QString& name,
                         int sizeClass, int spreads) {
  album::AlbumRecord product;
  product.Name = name;
  product.Size = sizeClass;
  product.ProductId = 1;
  product.PageCount = spreads;
  product.Pages.resize(spreads);
  for (album::SpreadEntry& spread : product.Pages) {
    spread.TemplateLeft = QStringLiteral("two");
    spread.TemplateRight = QStringLiteral("one");
  }
  const QString path = appFolder + QStringLiteral("/Data/Album/") + file + QStringLiteral(".abm");
  // Returns an empty path when the album file cannot be saved.
  if (!album::SaveAlbumFileFromParts(path, appFolder + QStringLiteral("/thumb.jpg"),
                                     album::BuildAlbumInfoXml(product)))
    return {};
  return path;
}

}  // namespace vtl::test
