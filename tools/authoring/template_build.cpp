/*
 * Turns a template source into a template file. BuildTemplateFile parses the source, MakeTemplate
 * lays it out into a layered image and fills the header, and PreviewJpeg renders the whole page at
 * a reduced scale for the preview. The layered stream and the preview must both encode before
 * anything is written.
 */
#include "authoring/template_build.h"

#include "authoring/template_layout.h"
#include "canvas/compositor.h"
#include "canvas/layer_picture_codec.h"
#include "canvas/layer_stream.h"
#include "platform/code_page.h"
#include "template/template_writer.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vtl::authoring {

QByteArray PreviewJpeg(const canvas::LayeredImage& image, int longerSide) {
  const int side = std::max(image.width(), image.height());
  if (side <= 0) return {};
  canvas::RenderRequest request;
  // The scale fits the longer side to `longerSide`: a 3000 x 2200 image at 240 gives 0.08, a 240 x
  // 176 preview.
  request.scale = static_cast<double>(longerSide) / side;
  const QImage picture = canvas::RenderLayeredImage(image, request);
  if (picture.isNull()) return {};
  QByteArray jpeg;
  canvas::JpegCodec codec;
  if (!codec.append(jpeg, canvas::preparePicture(picture).image, kTemplateJpegQuality)) return {};
  return jpeg;
}

std::optional<BuiltTemplate> MakeTemplate(const TemplateSource& source, SourceError& error) {
  std::optional<canvas::LayeredImage> image = LayOutTemplate(source, error);
  if (!image) return std::nullopt;
  BuiltTemplate built;
  built.image = std::move(*image);
  built.header.name = platform::toCodePage(source.name);
  built.header.version = kTemplateVersion;
  built.header.kind = source.kind;
  built.header.frameCount = source.photoCount();
  built.preview = PreviewJpeg(built.image);
  QString why;
  built.stream = canvas::encodeLayerStream(built.image, kTemplateJpegQuality, &why);
  // When the stream encoder gives no reason, the message falls back to "preview failed".
  if (built.preview.isEmpty() || built.stream.isEmpty()) {
    error = {source.path, 0, QStringLiteral("the template cannot be encoded: %1")
                                 .arg(why.isEmpty() ? QStringLiteral("preview failed") : why)};
    return std::nullopt;
  }
  return built;
}

bool BuildTemplateFile(const QString& sourcePath, const QString& outPath, SourceError& error,
                       TemplateSource* parsed) {
  const std::optional<TemplateSource> source = ParseTemplateSource(sourcePath, error);
  if (!source) return false;
  // The parsed source is handed back even when building or writing fails afterwards.
  if (parsed) *parsed = *source;
  const std::optional<BuiltTemplate> built = MakeTemplate(*source, error);
  if (!built) return false;
  if (!QDir().mkpath(QFileInfo(outPath).absolutePath()) ||
      !templates::WriteTemplateFile(outPath, built->header, built->preview, built->stream)) {
    error = {outPath, 0, QStringLiteral("cannot be written")};
    return false;
  }
  return true;
}

}  // namespace vtl::authoring
