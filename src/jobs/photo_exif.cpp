#include "jobs/photo_exif.h"

#include <exiv2/exiv2.hpp>

#include <mutex>

namespace vtl::jobs {
namespace {

// The XMP toolkit must be set up once before threads parse photos, and the
// library's warnings about odd maker notes are noise for an import.
void initialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::XmpParser::initialize();
  });
}

}  // namespace

PhotoExif ReadPhotoExif(QByteArrayView photoBytes) {
  PhotoExif exif;
  if (photoBytes.isEmpty()) return exif;
  initialiseOnce();
  try {
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(photoBytes.data()),
                                           static_cast<long>(photoBytes.size()));
    if (!image.get()) return exif;
    image->readMetadata();
    const Exiv2::ExifData& data = image->exifData();
    if (data.empty()) return exif;
    const auto date = data.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
    if (date != data.end()) exif.dateTimeOriginal = QString::fromStdString(date->toString()).trimmed();
    const Exiv2::DataBuf thumb = Exiv2::ExifThumbC(data).copy();
    if (thumb.size_ > 0) {
      exif.thumbnail = QByteArray(reinterpret_cast<const char*>(thumb.pData_), thumb.size_);
    }
  } catch (const std::exception&) {
    // A block the library cannot parse counts as no EXIF at all.
    return PhotoExif{};
  }
  return exif;
}

}  // namespace vtl::jobs
