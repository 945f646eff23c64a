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

bool fitsInt32(const QByteArray& bytes) {
  return bytes.size() <= std::numeric_limits<std::int32_t>::max();
}

bool writeAll(QIODevice& out, const char* data, qint64 size) {
  return size == 0 || out.write(data, size) == size;
}

}  // namespace

bool WriteTemplateFile(const QString& path, const TemplateHeader& header, const QByteArray& preview,
                       const QByteArray& layerStream) {
  if (header.name.size() > kTemplateNameSize || !fitsInt32(preview) || !fitsInt32(layerStream)) {
    return false;
  }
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
  appendInt32(head, static_cast<std::int32_t>(preview.size()));
  QByteArray layersSize;
  appendInt32(layersSize, static_cast<std::int32_t>(layerStream.size()));

  return platform::replaceFileAtomically(path, [&](QIODevice& out) {
    if (!writeAll(out, head.constData(), head.size()) ||
        !writeAll(out, preview.constData(), preview.size()) ||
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

}  // namespace vtl::templates
