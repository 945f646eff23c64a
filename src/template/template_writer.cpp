#include "template/template_writer.h"

#include "canvas/layer_stream_signature.h"
#include "platform/atomic_file.h"
#include "platform/binary_file.h"

#include <cstdint>
#include <limits>

namespace vtl::templates {
namespace {

using platform::appendInt32;

// Readers never look at the stored signature (any 13 bytes may stand there)
// and put the canvas signature back before decoding; this text only marks the
// stream as a template's.
constexpr char kStoredStreamSignature[] = "VANTORELTEMPL";
constexpr int kSlot = canvas::kLayerStreamSignatureSize;
static_assert(sizeof(kStoredStreamSignature) == kSlot + 1);

bool writeAll(QIODevice& out, const char* data, qint64 size) {
  return size == 0 || out.write(data, size) == size;
}

bool writeSize(QIODevice& out, qsizetype size) {
  if (size > std::numeric_limits<std::int32_t>::max()) return false;
  QByteArray field;
  appendInt32(field, static_cast<std::int32_t>(size));
  return writeAll(out, field.constData(), field.size());
}

}  // namespace

bool writeSizedSection(QIODevice& out, const QByteArray& bytes) {
  return writeSize(out, bytes.size()) && writeAll(out, bytes.constData(), bytes.size());
}

bool writeLayerStreamSection(QIODevice& out, const QByteArray& stream,
                             const char* storedSignature) {
  if (stream.size() <= kSlot) return writeSizedSection(out, stream);
  return writeSize(out, stream.size()) && writeAll(out, storedSignature, kSlot) &&
         writeAll(out, stream.constData() + kSlot, stream.size() - kSlot);
}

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
  const qint64 size = head.size() + 4 + preview.size() + 4 + layerStream.size();
  return platform::replaceFileAtomically(
      path,
      [&](QIODevice& out) {
        return writeAll(out, head.constData(), head.size()) && writeSizedSection(out, preview) &&
               writeLayerStreamSection(out, layerStream, kStoredStreamSignature);
      },
      size);
}

}  // namespace vtl::templates
