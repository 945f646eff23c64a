#include "template/template_writer.h"

#include "canvas/layer_stream_section.h"
#include "canvas/layer_stream_signature.h"
#include "platform/atomic_file.h"
#include "platform/binary_file.h"

#include <QBuffer>

#include <zlib.h>

namespace vtl::templates {
namespace {

using canvas::writeLayerStreamSection;
using canvas::writeSizedSection;
using platform::appendInt32;

// Readers never look at the stored signature (any 13 bytes may stand there)
// and put the canvas signature back before decoding; this text only marks the
// stream as a template's.
constexpr char kStoredStreamSignature[] = "VANTORELTEMPL";
static_assert(sizeof(kStoredStreamSignature) == canvas::kLayerStreamSignatureSize + 1);

}  // namespace

bool WriteTemplateFile(const QString& path, const TemplateHeader& header, const QByteArray& preview,
                       const QByteArray& layerStream) {
  if (header.name.size() > kTemplateNameSize) return false;
  QByteArray head(kTemplateMagic);
  appendInt32(head, 0);
  head.append(header.name);
  head.append(kTemplateNameSize - header.name.size(), ' ');
  appendInt32(head, header.version);
  appendInt32(head, header.kind);
  for (const std::int32_t value : header.extra) appendInt32(head, value);
  appendInt32(head, header.frameCount);
  appendInt32(head, 0);
  appendInt32(head, 0);
  // The whole file is built in memory: the checksum at offset 4 covers
  // everything behind offset 44, so it is known only at the end.
  QByteArray file;
  file.reserve(head.size() + 8 + preview.size() + layerStream.size());
  QBuffer buffer(&file);
  buffer.open(QIODevice::WriteOnly);
  if (buffer.write(head) != head.size() || !writeSizedSection(buffer, preview) ||
      !writeLayerStreamSection(buffer, layerStream, kStoredStreamSignature)) {
    return false;
  }
  buffer.close();
  StoreTemplateChecksum(file);
  return platform::writeFileAtomically(path, file);
}

std::uint32_t TemplateChecksum(const QByteArray& file) {
  if (file.size() < kTemplateChecksumStart) return 0;
  uLong crc = crc32(0L, Z_NULL, 0);
  const char* data = file.constData() + kTemplateChecksumStart;
  qint64 left = file.size() - kTemplateChecksumStart;
  while (left > 0) {  // zlib counts in uInt
    const auto chunk = static_cast<uInt>(std::min<qint64>(left, 1 << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data), chunk);
    data += chunk;
    left -= chunk;
  }
  return static_cast<std::uint32_t>(crc);
}

void StoreTemplateChecksum(QByteArray& file) {
  if (file.size() < kTemplateChecksumStart) return;
  const std::uint32_t crc = TemplateChecksum(file);
  for (int i = 0; i < 4; ++i) {
    file[kTemplateChecksumOffset + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
  }
}

}  // namespace vtl::templates
