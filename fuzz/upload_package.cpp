// The upload file and cart package readers on any bytes. Nothing may crash,
// and what is accepted must hold together: every picture inside the file, in
// order, starting with the JPEG marker, and the last one ending the file.
#include "album/upload_package.h"

#include <QBuffer>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vtl::album;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QString error;
  if (const auto index = ReadUploadPackage(buffer, &error)) {
    if (index->spreadCount < 1 || index->previews.size() != 2u * static_cast<size_t>(index->spreadCount) ||
        index->prints.size() != static_cast<size_t>(index->spreadCount) || !StartsLikeJpeg(index->cover)) {
      std::abort();
    }
    std::vector<UploadPart> parts(index->previews);
    parts.insert(parts.end(), index->prints.begin(), index->prints.end());
    if (!StartsLikeJpeg(bytes.mid(index->sample.offset, 2))) std::abort();
    // The spread count and the first length lie between the sample and the previews.
    qint64 next = index->sample.offset + index->sample.length + 8;
    for (const UploadPart& p : parts) {
      if (p.offset != next || p.length < 2 || !StartsLikeJpeg(bytes.mid(p.offset, 2))) std::abort();
      next = p.offset + p.length + 4;
    }
    if (parts.back().offset + parts.back().length != bytes.size()) std::abort();
    ParseUploadInfo(index->info);
  } else if (error.isEmpty()) {
    std::abort();
  }
  QString cartError;
  if (const auto cart = ReadCartPackage(bytes, &cartError)) {
    if (!StartsLikeJpeg(cart->cover) || 12 + cart->info.size() + cart->cover.size() != bytes.size()) std::abort();
    ParseUploadInfo(cart->info);
  } else if (cartError.isEmpty()) {
    std::abort();
  }
  return 0;
}
