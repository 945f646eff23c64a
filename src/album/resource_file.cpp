/*
 * Reads resource containers at fixed offsets. Each call opens its own BinaryReader and first
 * checks the "MRES" magic.
 */
#include "album/resource_file.h"

#include "platform/binary_file.h"
#include "platform/code_page.h"

namespace vtl::album {

using platform::BinaryReader;
using platform::int32FromBytes;

QString ResourceHeader::identifierText() const { return platform::fromCodePage(identifier); }

bool ReadResourceHeader(const QString& path, ResourceHeader& header) {
  BinaryReader reader(path);
  if (!reader.startsWith(QByteArray(kResourceMagic))) return false;
  // Reads the 44 bytes from 4 to 48 in one piece: the 32 identifier bytes, then three 32-bit
  // values at 36, 40 and 44.
  const auto record =
      reader.bytesAt(kResourceHeaderOffset, kResourcePayloadSizeOffset - kResourceHeaderOffset);
  if (!record) return false;
  const char* p = record->constData();
  header.identifier = record->left(kResourceIdentifierSize);
  header.value1 = int32FromBytes(p + kResourceIdentifierSize);
  header.value2 = int32FromBytes(p + kResourceIdentifierSize + 4);
  header.value3 = int32FromBytes(p + kResourceIdentifierSize + 8);
  return true;
}

bool ReadResourcePayload(const QString& path, QByteArray& bytes, const QString& targetPath) {
  BinaryReader reader(path);
  if (!reader.startsWith(QByteArray(kResourceMagic))) return false;
  const auto size = reader.sizeAt(kResourcePayloadSizeOffset, kResourcePayloadOffset);
  // An empty payload is refused here, although ReadResourceHeader accepts such a container.
  if (!size || *size == 0) return false;
  // With a target, the payload is appended to that file instead of being loaded, and `bytes` stays
  // as it was.
  if (!targetPath.isEmpty()) return reader.appendRangeTo(kResourcePayloadOffset, *size, targetPath);
  auto payload = reader.bytesAt(kResourcePayloadOffset, *size);
  if (!payload) return false;
  bytes = std::move(*payload);
  return true;
}

bool IsResourceFileName(const QString& path) {
  // ".mrs" and any other mix of letter case also match.
  return path.endsWith(QLatin1String(".MRS"), Qt::CaseInsensitive);
}

}  // namespace vtl::album
