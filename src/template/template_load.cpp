#include "template/template_load.h"

#include "canvas/layer_stream.h"
#include "canvas/layer_stream_signature.h"
#include "platform/binary_file.h"

#include <QFileInfo>

namespace vtl::templates {

// Reads a template completely before anything is applied. The state starts as NotATemplate and
// becomes Damaged once the magic is seen. It turns Loaded only after every later check passes, so
// each early return reports the last state set.
LoadedTemplate LoadTemplate(const QString& path) {
  LoadedTemplate loaded;
  if (!QFileInfo(path).isFile()) return loaded;
  platform::BinaryReader reader(path);
  if (!reader.ok() || !reader.startsWith(QByteArray(kTemplateMagic))) return loaded;

  // From here on, any failure reports a damaged template instead of a file that is not a template.
  loaded.state = TemplateLoadState::Damaged;
  if (!ReadTemplateHeader(path, loaded.header)) return loaded;
  // The layers section is found behind the preview: both sizes must fit.
  const auto previewSize = reader.sizeAt(kTemplatePreviewSizeOffset, kTemplatePreviewOffset);
  if (!previewSize) return loaded;
  const qint64 layersSizeOffset = kTemplatePreviewOffset + *previewSize;
  const auto layersSize = reader.sizeAt(layersSizeOffset, layersSizeOffset + 4);
  if (!layersSize) return loaded;
  // A layers section of 13 bytes or fewer is not an error: the template loads with no layers.
  if (*layersSize > canvas::kLayerStreamSignatureSize) {
    QByteArray stream;
    // This reads the file again and finds the section again; the sizes checked just above make
    // that read line up with them.
    if (!ReadTemplateLayerStream(path, stream)) return loaded;
    std::optional<canvas::LayeredImage> image = canvas::decodeLayerStream(stream);
    // An image with no width or height counts as damage, because its frames would have nothing to
    // be scaled from.
    if (!image || image->width() <= 0 || image->height() <= 0) return loaded;
    loaded.layers = std::move(image);
  }
  loaded.state = TemplateLoadState::Loaded;
  return loaded;
}

}  // namespace vtl::templates
