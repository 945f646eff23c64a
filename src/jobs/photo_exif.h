#pragma once
// The EXIF values the photo import reads: the shooting date and the embedded
// thumbnail. Safe to call from several threads at once.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vtl::jobs {

struct PhotoExif {
  QString dateTimeOriginal;  // "YYYY:MM:DD HH:MM:SS" as the camera wrote it; "" when absent
  QByteArray thumbnail;      // the embedded thumbnail's JPEG bytes; empty when absent
};

// Reads the EXIF block of a photo held in memory. Photos without EXIF, or
// with a damaged block, give empty values.
PhotoExif ReadPhotoExif(QByteArrayView photoBytes);

}  // namespace vtl::jobs
