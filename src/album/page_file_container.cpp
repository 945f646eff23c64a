#include "album/page_file_container.h"

#include "canvas/layer_stream_signature.h"
#include "platform/atomic_file.h"
#include "platform/binary_file.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace vtl::album {
namespace {

using platform::BinaryReader;

// What a page file keeps in place of the stream's own signature.
constexpr char kStoredStreamSignature[] = "VANTORELALBUM";
constexpr int kSlot = canvas::kLayerStreamSignatureSize;
static_assert(sizeof(kStoredStreamSignature) == kSlot + 1);

bool fitsInt32(const QByteArray& bytes) {
  return bytes.size() <= std::numeric_limits<std::int32_t>::max();
}

bool writeAll(QIODevice& out, const char* data, qint64 size) {
  return size == 0 || out.write(data, size) == size;
}

// The preview size of a page file, checked against the file.
std::optional<std::int32_t> previewSize(BinaryReader& reader) {
  if (!reader.startsWith(QByteArray(kPageFileMagic))) return std::nullopt;
  return reader.sizeAt(kPagePreviewSizeOffset, kPagePreviewOffset);
}

}  // namespace

bool WritePageFile(const QString& path, const QByteArray& previewJpeg,
                   const QByteArray& layerStream) {
  if (!fitsInt32(previewJpeg) || !fitsInt32(layerStream)) return false;
  return platform::replaceFileAtomically(path, [&](QIODevice& out) {
    QByteArray head(kPageFileMagic);
    platform::appendInt32(head, static_cast<std::int32_t>(previewJpeg.size()));
    QByteArray layersSize;
    platform::appendInt32(layersSize, static_cast<std::int32_t>(layerStream.size()));
    if (!writeAll(out, head.constData(), head.size()) ||
        !writeAll(out, previewJpeg.constData(), previewJpeg.size()) ||
        !writeAll(out, layersSize.constData(), layersSize.size())) {
      return false;
    }
    if (layerStream.size() <= kSlot) {
      return writeAll(out, layerStream.constData(), layerStream.size());
    }
    return writeAll(out, kStoredStreamSignature, kSlot) &&
           writeAll(out, layerStream.constData() + kSlot, layerStream.size() - kSlot);
  });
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
  if (!ReadPagePreview(path, preview) || preview.isEmpty()) return false;
  bytes = std::move(preview);
  return true;
}

bool ReadPageLayerStream(const QString& path, QByteArray& bytes) {
  BinaryReader reader(path);
  const auto preview = previewSize(reader);
  if (!preview) return false;
  const qint64 sizeOffset = kPagePreviewOffset + *preview;
  const auto size = reader.sizeAt(sizeOffset, sizeOffset + 4);
  if (!size) return false;
  auto stream = reader.bytesAt(sizeOffset + 4, *size);
  if (!stream) return false;
  if (stream->size() > kSlot) stream->replace(0, kSlot, canvas::layerStreamSignature());
  bytes = std::move(*stream);
  return true;
}

}  // namespace vtl::album
