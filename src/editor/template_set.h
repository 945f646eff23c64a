#pragma once
// The template-set preview of the template browser: the templates a product
// album or an album is made of, page by page, with their captions.
#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace vtl::editor {

struct TemplateSetItem {
  QString caption;       // "封底( 9页 )", "封面( 1页 )", "扉页", "1 页", "3 页", ...
  QString templatePath;  // native path of the template file; "" when no template is named
  QByteArray preview;    // the template's preview picture; empty when it cannot be read
  bool blank = false;    // the flyleaf's blank white picture, which has no template
};

struct TemplateSet {
  QString heading;  // "模版：" + name + "(" + pages (2 x pairs - 1) + "页)"
  std::vector<TemplateSetItem> items;
};

// The template file of an identifier: "data\template\" + identifier + ".tpt"
// below the application folder, found without regard to case. "" for an
// identifier that is not a plain file name: identifiers come from product
// files, and must not lead out of the template folder.
QString TemplatePathOfId(const QString& identifier);

// The set described by an AlbumInfo document ("ALbumName", "ALbumPageCount"
// and "TempLates/TempLateINDEX<i>/TemplateID0|1", names matched without
// regard to case). Pair 0 is the cover (back cover, then front cover); pair 1
// the flyleaf: a blank picture, the left template only when one is named,
// then the right; every later pair i shows pages 2i - 1 and 2i. A template
// that is not named, or not by a plain file name, leaves its item without
// path and preview. nullopt when the text does not parse.
std::optional<TemplateSet> ReadTemplateSet(const QString& albumInfoXml);

}  // namespace vtl::editor
