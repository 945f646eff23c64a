#pragma once
// Builds a ".tpt" from a template source: the layered image, its preview and
// the header (name, version 3, kind, number of photo frames).
#include "authoring/source_text.h"
#include "authoring/template_source.h"
#include "canvas/layered_image.h"
#include "template/template_file.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vtl::authoring {

inline constexpr int kTemplateVersion = 3;
// The preview's longer side in pixels.
inline constexpr int kPreviewSide = 240;
// JPEG quality of the template's opaque pictures and of its preview.
inline constexpr int kTemplateJpegQuality = 92;

struct BuiltTemplate {
  templates::TemplateHeader header;
  canvas::LayeredImage image;
  QByteArray preview;  // JPEG
  QByteArray stream;   // layered-image stream
};

// The whole page drawn by the compositor, kPreviewSide on its longer side, as
// a JPEG; empty on failure.
QByteArray PreviewJpeg(const canvas::LayeredImage& image, int longerSide = kPreviewSide);

// Lays out, renders and encodes the template. Needs a QGuiApplication.
std::optional<BuiltTemplate> MakeTemplate(const TemplateSource& source, SourceError& error);

// Parses `sourcePath` and writes the template to `outPath` (atomically).
// False with the error (file and line where there is one).
bool BuildTemplateFile(const QString& sourcePath, const QString& outPath, SourceError& error,
                       TemplateSource* parsed = nullptr);

}  // namespace vtl::authoring
