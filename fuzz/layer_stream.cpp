// decodeLayerStream on any input: never a crash, a hang or a leak; and what it
// accepts must survive an encode and a second decode, both with the stored
// picture bytes and with every picture encoded afresh.
#include "canvas/layer_stream.h"

#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The decoder, not Qt's global limit, must decide what size a picture may be.
  QImageReader::setAllocationLimit(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  auto image = vtl::canvas::decodeLayerStream(input);
  if (!image) return 0;
  for (int pass = 0; pass < 2; ++pass) {
    const QByteArray again = vtl::canvas::encodeLayerStream(*image);
    if (again.isEmpty() || !vtl::canvas::decodeLayerStream(again)) std::abort();
    for (int i = 0; i < image->layerCount(); ++i) image->layer(i).stored = {};
  }
  return 0;
}
