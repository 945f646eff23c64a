/*
 * Builds JPEG bytes for the tests, with Exiv2 adding an EXIF block that holds a DateTimeOriginal
 * and/or an embedded thumbnail. PhotoBytes does the work and WritePhotoFile puts its result on
 * disk. QuarterPicture paints four coloured quarters and QuarterLetters reads them back, so tests
 * can tell from four letters how a picture was turned or cropped.
 */
#include "photo_fixture.h"

#include "support/album_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <exiv2/exiv2.hpp>

namespace vtl::test {

QByteArray PhotoBytes(const PhotoSpec& spec) {
  const QByteArray jpeg = JpegBytes(spec.picture, 90);
  // With neither value set, the plain encoded JPEG is returned unchanged and so has no EXIF block.
  if (spec.dateTimeOriginal.isEmpty() && spec.exifThumbnail.isNull()) return jpeg;
  auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()),
                                         static_cast<long>(jpeg.size()));
  image->readMetadata();
  Exiv2::ExifData exif;
  // Whenever an EXIF block is written, it holds at least the Make tag, even if only a thumbnail
  // was asked for.
  exif["Exif.Image.Make"] = "Test";
  if (!spec.dateTimeOriginal.isEmpty()) {
    exif["Exif.Photo.DateTimeOriginal"] = spec.dateTimeOriginal.toStdString();
  }
  if (!spec.exifThumbnail.isNull()) {
    const QByteArray thumb = JpegBytes(spec.exifThumbnail, 85);
    // The thumbnail is encoded at quality 85, separately from the main picture at quality 90.
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(thumb.constData()),
                                            static_cast<long>(thumb.size()));
  }
  image->setExifData(exif);
  // writeMetadata rewrites the in-memory image, so the new file has to be read back from its io.
  image->writeMetadata();
  Exiv2::BasicIo& io = image->io();
  // The read position is moved back to the start, so the read that follows returns the whole
  // rewritten file.
  io.seek(0, Exiv2::BasicIo::beg);
  const Exiv2::DataBuf buf = io.read(static_cast<long>(io.size()));
  return QByteArray(reinterpret_cast<const char*>(buf.pData_), buf.size_);
}

QString WritePhotoFile(const QString& path, const PhotoSpec& spec) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  const QByteArray bytes = PhotoBytes(spec);
  // Returns "" if the file cannot be opened or the write is short; callers treat an empty path as
  // a failure.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  return path;
}

QImage QuarterPicture(QSize size) {
  QImage picture(size, QImage::Format_RGB32);
  QPainter painter(&picture);
  // Integer halves are used, and the right and bottom quarters take the remainder: a width of 65
  // gives 32 pixels on the left and 33 on the right.
  const int w = size.width() / 2, h = size.height() / 2;
  painter.fillRect(0, 0, w, h, Qt::red);
  painter.fillRect(w, 0, size.width() - w, h, Qt::green);
  painter.fillRect(0, h, w, size.height() - h, Qt::blue);
  painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::white);
  return picture;
}

QString QuarterLetters(const QImage& picture) {
  // The thresholds of 200 and 80 allow for JPEG colour drift around the pure colours; a pixel that
  // fits none of them reads as '?'.
  auto letter = [&](int x, int y) {
    const QColor c = picture.pixelColor(x, y);
    if (c.red() > 200 && c.green() > 200 && c.blue() > 200) return QLatin1Char('W');
    if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return QLatin1Char('R');
    if (c.green() > 200 && c.red() < 80 && c.blue() < 80) return QLatin1Char('G');
    if (c.blue() > 200 && c.red() < 80 && c.green() < 80) return QLatin1Char('B');
    return QLatin1Char('?');
  };
  if (picture.isNull()) return {};
  const int w = picture.width(), h = picture.height();
  // Samples the quarter centres in the order top left, top right, bottom left, bottom right; for
  // 160x120 these are (40,30), (120,30), (40,90) and (120,90). An unturned picture reads "RGBW",
  // and a quarter turn that brings the top-right quarter to the top left reads "GWRB".
  return QString() + letter(w / 4, h / 4) + letter(3 * w / 4, h / 4) + letter(w / 4, 3 * h / 4) +
         letter(3 * w / 4, 3 * h / 4);
}

}  // namespace vtl::test
