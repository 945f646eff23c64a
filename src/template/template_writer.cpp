#include "template/template_writer.h"

#include "canvas/layer_stream_section.h"
#include "canvas/layer_stream_signature.h"
#include "platform/atomic_file.h"
#include "platform/binary_file.h"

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
  const qint64 size = head.size() + 4 + preview.size() + 4 + layerStream.size();
  return platform::replaceFileAtomically(
      path,
      [&](QIODevice& out) {
        return out.write(head) == head.size() && writeSizedSection(out, preview) &&
               writeLayerStreamSection(out, layerStream, kStoredStreamSignature);
      },
      size);
}

}  // namespace vtl::templates
