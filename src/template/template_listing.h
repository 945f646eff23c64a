#pragma once
// The template browser's listing: which templates of a folder are offered.
#include "template/template_file.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

namespace vtl::templates {

// Only templates of this version are listed or applied.
inline constexpr std::int32_t kListedTemplateVersion = 3;

struct TemplateListEntry {
  QString path;
  TemplateHeader header;
  QByteArray preview;  // empty when the template has none
};

// The listing rule. The version must be 3. A frame filter F >= 0 keeps a
// template of the requested kind whose frame count is F, or, for F above 10,
// F or more (11 stands for "more than ten photos"). With F < 0 every
// version-3 template is kept, whatever its kind.
bool TemplatePassesFilter(const TemplateHeader& header, int kind, int frameFilter);

// The ".tpt" files of `folder` (extension in any letter case, not its
// sub-folders) that pass the filter, ordered by file name, each with its
// preview read into memory. Unreadable files are left out.
std::vector<TemplateListEntry> ListTemplates(const QString& folder, int kind, int frameFilter);

// A template's preview as the browser shows it: fitted within side x side
// (never scaled up), decoded at the smallest JPEG scale that still covers
// that box. Null when the preview does not decode.
QImage DecodeTemplatePreview(const QByteArray& preview, int side);

}  // namespace vtl::templates
