#pragma once
// A template read whole before it is applied: the header, both sections
// inside the file, and the layered image. Applying removes frames from the
// page before it adds the template's, so a file found damaged half way would
// leave the page stripped; reading everything first lets a damaged template
// change nothing.
#include "canvas/layered_image.h"
#include "template/template_file.h"

#include <QString>

#include <optional>

namespace vtl::templates {

enum class TemplateLoadState {
  NotATemplate,  // missing, not a file, or not starting with "TPLT"
  Damaged,       // starts with "TPLT" but does not read whole
  Loaded,
};

struct LoadedTemplate {
  TemplateLoadState state = TemplateLoadState::NotATemplate;
  TemplateHeader header;
  // None for a template without layers: a layers section of size 0, or one
  // shorter than 14 bytes, which is never loaded.
  std::optional<canvas::LayeredImage> layers;
};

// Reads the template at `path` whole. It is damaged when its header record is
// cut short, a section size is negative or runs past the end of the file, or
// a layers section of 14 bytes or more does not decode into an image with a
// size (there would be nothing to scale its frames from).
LoadedTemplate LoadTemplate(const QString& path);

}  // namespace vtl::templates
