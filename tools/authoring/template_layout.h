#pragma once
// Lays a template source out as the layered image the editor applies:
// layer 0 the page, then one frame of three layers per block (a background
// other than plain white first), each with its frame record.
#include "authoring/source_text.h"
#include "authoring/template_source.h"
#include "canvas/layered_image.h"

#include <optional>

namespace vtl::authoring {

// Frames that only decorate the page (background, shapes, pictures): kind 0,
// the picture in the lowest layer, an empty content layer of no size (so the
// editor never selects them) and "V04" 1 (so nothing fills them with a photo).
inline constexpr int kFrameKindDecoration = 0;

// Pixels per millimetre of a template's pictures, and of its sample texts and
// shapes (drawn at print resolution, they stay sharp in print).
double TemplatePxPerMm(const TemplateSource& source);
double PrintPxPerMm();

// The layered image of the template at its `dpi`. Nothing, with an error naming
// the block's line, when a picture cannot be read or a font is not installed.
// Needs a QGuiApplication (fonts).
std::optional<canvas::LayeredImage> LayOutTemplate(const TemplateSource& source, SourceError& error);

// The rich text the text editor keeps for a text item ("V22").
QString RichTextOf(const TextBlock& text);

}  // namespace vtl::authoring
