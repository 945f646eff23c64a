#include "jobs/photo_facts.h"

#include "jobs/photo_exif.h"
#include "jobs/thumbnail.h"

#include <QFile>
#include <QFileInfo>

namespace vtl::jobs {
namespace {

bool stopped(const std::atomic_bool* stop) { return stop && stop->load(); }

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
  const std::optional<QSize> size = looksLikeJpeg(bytes) ? JpegPixelSize(bytes) : std::nullopt;
  if (!size) {
    facts.problem = QStringLiteral("不是 JPEG 照片");
    return facts;
  }
  facts.pixelSize = *size;

  PhotoExif exif;
  if (options.exif || options.thumbnailBox > 0) {
    if (stopped(stop)) return facts;
    exif = ReadPhotoExif(bytes);
    if (options.exif) facts.exifDate = exif.dateTimeOriginal;
  }
  if (options.thumbnailBox > 0) {
    if (stopped(stop)) return facts;
    facts.thumbnail = MakeThumbnail(bytes, facts.pixelSize, exif.thumbnail, options.thumbnailBox);
  }
  facts.readable = true;
  return facts;
}

}  // namespace vtl::jobs
