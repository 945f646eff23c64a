// What the photo import reads from a photo file (EXIF block, embedded
// thumbnail, header, DCT-scaled decode) on any input: never a crash, a hang or
// a leak, and a thumbnail only for a readable photo, never above its size; a
// photo is readable only within the size limit and with its thumbnail made.
#include "canvas/photo_size_limit.h"
#include "fuzz_support.h"
#include "jobs/photo_facts.h"

#include <QImageReader>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QImageReader::setAllocationLimit(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = vtl::fuzz::writeScratchFile(data, size);
  vtl::jobs::PhotoReadOptions options;
  options.thumbnailBox = 160;
  const vtl::jobs::PhotoFacts facts = vtl::jobs::ReadPhotoFacts(path, options);
  if (!facts.readable && !facts.thumbnail.isNull()) std::abort();
  // A readable photo is within the size limit and has its thumbnail.
  if (facts.readable &&
      (!vtl::canvas::isPhotoSizeWithinLimit(facts.pixelSize) || facts.thumbnail.isNull())) {
    std::abort();
  }
  if (facts.readable && facts.byteSize != qint64(size)) std::abort();
  if (!facts.thumbnail.isNull() &&
      (facts.thumbnail.width() > 160 || facts.thumbnail.height() > 160)) {
    std::abort();
  }
  return 0;
}
