/*
 * Gathers what the import needs to know about one photo from a single read of its file.
 * ReadPhotoFacts first checks the JPEG signature and the header's pixel size, then applies the
 * size limit. After that it reads EXIF and makes the thumbnail only as far as the options ask.
 * `stop` is checked between these steps. Every refusal leaves `readable` false and fills `problem`
 * with text for the user. The fields filled before the refusal, such as byteSize and pixelSize,
 * keep their values.
 */
#include "jobs/photo_facts.h"

#include "canvas/photo_size_limit.h"
#include "jobs/photo_exif.h"
#include "jobs/thumbnail.h"

#include <QFile>
#include <QFileInfo>

namespace vtl::jobs {
namespace {

// A null pointer means the caller cannot stop the work.
bool stopped(const std::atomic_bool* stop) { return stop && stop->load(); }

// Tests for the start-of-image marker FF D8 followed by the FF of the next marker.
bool looksLikeJpeg(const QByteArray& bytes) {
  return bytes.size() >= 3 && uchar(bytes[0]) == 0xff && uchar(bytes[1]) == 0xd8 &&
         uchar(bytes[2]) == 0xff;
}

}  // namespace

QDateTime FileCreationTime(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return {};
  const QDateTime born = info.birthTime();
  return born.isValid() ? born : info.lastModified();
}

PhotoFacts ReadPhotoFacts(const QString& path, const PhotoReadOptions& options,
                          const std::atomic_bool* stop) {
  PhotoFacts facts;
  // A stop leaves `problem` empty, unlike every other early return.
  if (stopped(stop)) return facts;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    facts.problem = QStringLiteral("无法打开文件");
    return facts;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    facts.problem = QStringLiteral("读取文件出错");
    return facts;
  }
  file.close();
  facts.byteSize = bytes.size();
  facts.fileDate = FileCreationTime(path);
  // JpegPixelSize runs only on data with the signature; a failure of either check gives the same
  // message.
  const std::optional<QSize> size = looksLikeJpeg(bytes) ? JpegPixelSize(bytes) : std::nullopt;
  if (!size) {
    facts.problem = QStringLiteral("不是 JPEG 照片");
    return facts;
  }
  facts.pixelSize = *size;
  // Refused from the header: decoding a picture this large for its thumbnail
  // would be the costly part, and it could never be placed anyway.
  if (!canvas::isPhotoSizeWithinLimit(*size)) {
    facts.problem = QStringLiteral("照片太大（%1 x %2 像素）").arg(size->width()).arg(size->height());
    return facts;
  }

  PhotoExif exif;
  // EXIF is read even when only a thumbnail is wanted, because MakeThumbnail can use the embedded
  // thumbnail; the date is kept only when options.exif is set.
  if (options.exif || options.thumbnailBox > 0) {
    if (stopped(stop)) return facts;
    exif = ReadPhotoExif(bytes);
    if (options.exif) facts.exifDate = exif.dateTimeOriginal;
  }
  if (options.thumbnailBox > 0) {
    if (stopped(stop)) return facts;
    facts.thumbnail = MakeThumbnail(bytes, facts.pixelSize, exif.thumbnail, options.thumbnailBox);
    // A failed thumbnail makes the whole photo unreadable, although byteSize and pixelSize are
    // already filled.
    if (facts.thumbnail.isNull()) {
      facts.problem = QStringLiteral("照片数据已损坏");
      return facts;
    }
  }
  facts.readable = true;
  return facts;
}

}  // namespace vtl::jobs
