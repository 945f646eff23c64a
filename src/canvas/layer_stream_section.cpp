/*
 * Writes sections as a 32-bit size followed by the bytes. A layer stream longer than the slot has
 * its first kSlot bytes replaced by the container's own signature, and readers call
 * restoreLayerStreamSignature before decoding. The same boundary, more than kSlot bytes, decides
 * both whether the bytes are replaced and whether restoring applies.
 */
#include "canvas/layer_stream_section.h"

#include "canvas/layer_stream_signature.h"
#include "platform/section_describe.h"

#include <algorithm>
#include <limits>

namespace vtl::canvas {
namespace {

constexpr int kSlot = kLayerStreamSignatureSize;

// A zero-length section writes nothing and succeeds.
bool writeAll(QIODevice& out, const char* data, qint64 size) {
  return size == 0 || out.write(data, size) == size;
}

bool writeSize(QIODevice& out, qsizetype size) {
  // Sizes beyond the 32-bit range fail before anything is written.
  if (size > std::numeric_limits<std::int32_t>::max()) return false;
  QByteArray field;
  platform::appendInt32(field, static_cast<std::int32_t>(size));
  return writeAll(out, field.constData(), field.size());
}

}  // namespace

bool writeSizedSection(QIODevice& out, const QByteArray& bytes) {
  return writeSize(out, bytes.size()) && writeAll(out, bytes.constData(), bytes.size());
}

bool writeLayerStreamSection(QIODevice& out, const QByteArray& stream,
                             const char* storedSignature) {
  // Example: a 13-byte stream is written whole, while a 14-byte stream becomes its size, the 13
  // stored bytes, then its own last byte.
  if (stream.size() <= kSlot) return writeSizedSection(out, stream);
  return writeSize(out, stream.size()) && writeAll(out, storedSignature, kSlot) &&
         writeAll(out, stream.constData() + kSlot, stream.size() - kSlot);
}

bool restoreLayerStreamSignature(QByteArray& stream) {
  if (stream.size() <= kSlot) return false;
  stream.replace(0, kSlot, layerStreamSignature());
  return true;
}

void describeStoredSignature(QJsonObject& section, platform::BinaryReader& reader, qint64 offset,
                             std::int32_t size) {
  const QByteArray stored =
      reader.bytesAt(offset, std::min<std::int32_t>(size, kSlot)).value_or(QByteArray());
  section.insert(QStringLiteral("storedSignature"), platform::describe::escapedBytes(stored));
  section.insert(QStringLiteral("signatureReplaced"), size > kSlot);
}

}  // namespace vtl::canvas
