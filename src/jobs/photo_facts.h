#pragma once
// What the import learns about one photo file: one read of the file feeds its
// size, header, EXIF date and thumbnail. This is the work the import runs on
// its thread pool, one photo per task.
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

namespace vtl::jobs {

struct PhotoReadOptions {
  int thumbnailBox = 160;  // 0: no thumbnail
  bool exif = true;
};

struct PhotoFacts {
  // The file could be read and holds a JPEG within the photo size limit
  // (canvas/photo_size_limit.h) whose thumbnail, when one was asked for,
  // could be made (from the pixels or the EXIF thumbnail).
  bool readable = false;
  QString problem;        // why not, for the user
  qint64 byteSize = 0;
  QSize pixelSize;
  QString exifDate;       // EXIF DateTimeOriginal as written; "" when absent
  QDateTime fileDate;     // creation time, or the modification time where the file system keeps none
  QImage thumbnail;       // null when not asked or when the pixels cannot be decoded
};

// Reads `path` once and derives what `options` ask for. The pixel size comes
// from the JPEG header; a photo over the size limit is not read further (no
// EXIF, no thumbnail). `stop`, when set before the work starts or between its
// steps, ends it early (the result is then not readable).
PhotoFacts ReadPhotoFacts(const QString& path, const PhotoReadOptions& options,
                          const std::atomic_bool* stop = nullptr);

// The creation time of a file, or its modification time where the file
// system keeps no creation time; invalid when the file does not exist.
QDateTime FileCreationTime(const QString& path);

}  // namespace vtl::jobs
