/*
 * Writes and reads page files. WritePageFile puts the magic, the preview section and the
 * layer-stream section into one atomic file replacement. Each reader opens its own BinaryReader,
 * checks the magic and the preview size through previewSize, and then reads the preview or steps
 * past it to the layer-stream size. ReadPagePart maps the one known part name onto the preview.
 */
#include "album/page_file_container.h"

#include "canvas/layer_stream_section.h"
#include "canvas/layer_stream_signature.h"
#include "platform/atomic_file.h"
#include "platform/binary_file.h"

#include <cstdint>
#include <optional>

namespace vtl::album {
namespace {

using platform::BinaryReader;

// What a page file keeps in place of the stream's own signature.
constexpr char kStoredStreamSignature[] = "VANTORELALBUM";
// The stored text takes exactly the place of the signature's bytes, so its length must equal
// kLayerStreamSignatureSize. The +1 is the array's terminating null.
static_assert(sizeof(kStoredStreamSignature) == canvas::kLayerStreamSignatureSize + 1);

// The preview size of a page file, checked against the file.
std::optional<std::int32_t> previewSize(BinaryReader& reader) {
  if (!reader.startsWith(QByteArray(kPageFileMagic))) return std::nullopt;
  // Checks the size field at offset 3 against the data that starts at offset 7.
  return reader.sizeAt(kPagePreviewSizeOffset, kPagePreviewOffset);
}

}  // namespace

bool WritePageFile(const QString& path, const QByteArray& previewJpeg,
                   const QByteArray& layerStream) {
  const QByteArray magic(kPageFileMagic);
  // Two sections, each behind its 32-bit size.
  const qint64 size = magic.size() + 4 + previewJpeg.size() + 4 + layerStream.size();
  return platform::replaceFileAtomically(
      path,
      [&](QIODevice& out) {
        // The order has to be magic, then preview, then stream: readers find the stream only by
        // stepping past the preview.
        return out.write(magic) == magic.size() && canvas::writeSizedSection(out, previewJpeg) &&
               canvas::writeLayerStreamSection(out, layerStream, kStoredStreamSignature);
      },
      size);
}

bool ReadPagePreview(const QString& path, QByteArray& bytes) {
  BinaryReader reader(path);
  const auto size = previewSize(reader);
  if (!size) return false;
  auto preview = reader.bytesAt(kPagePreviewOffset, *size);
  if (!preview) return false;
  bytes = std::move(*preview);
  return true;
}

bool ReadPagePart(const QString& path, const QString& part, QByteArray& bytes) {
  if (part.toUpper() != QLatin1String("THUMB")) return false;
  QByteArray preview;
  // A page whose preview is empty counts as having no "THUMB" part.
  if (!ReadPagePreview(path, preview) || preview.isEmpty()) return false;
  bytes = std::move(preview);
  return true;
}

bool ReadPageLayerStream(const QString& path, QByteArray& bytes) {
  BinaryReader reader(path);
  const auto preview = previewSize(reader);
  if (!preview) return false;
  const qint64 sizeOffset = kPagePreviewOffset + *preview;
  // Example: a preview of 1000 bytes puts this size field at 1007, checked against data from 1011.
  const auto size = reader.sizeAt(sizeOffset, sizeOffset + 4);
  if (!size) return false;
  auto stream = reader.bytesAt(sizeOffset + 4, *size);
  if (!stream) return false;
  canvas::restoreLayerStreamSignature(*stream);  // a short stream comes back as stored
  bytes = std::move(*stream);
  return true;
}

}  // namespace vtl::album
