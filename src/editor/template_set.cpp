/*
 * Builds the template-set preview from an AlbumInfo XML text. ReadTemplateSet parses the text,
 * bounds the pair count and indexes the "TemplateIndex" children in one pass with PairElements. It
 * then turns each pair's two template identifiers into captioned items through ItemOf, which
 * resolves the file with TemplatePathOfId and reads its "PRE" section as the preview. Pairs 0 and
 * 1 get cover and flyleaf captions, and later pairs get page numbers.
 */
#include "editor/template_set.h"

#include "album/album_info_xml.h"
#include "album/album_record.h"
#include "album/xml_helpers.h"
#include "platform/app_folders.h"
#include "platform/stored_path.h"
#include "template/template_file.h"

#include <QHash>

#include <algorithm>

namespace vtl::editor {
namespace {

// Page numbers in captions come from ReadTemplateSet's pair arithmetic, not from the document.
QString PageCaption(int page) { return QString::number(page) + QStringLiteral(" 页"); }

TemplateSetItem ItemOf(const QString& identifier, const QString& caption) {
  TemplateSetItem item;
  item.caption = caption;
  item.templatePath = TemplatePathOfId(identifier);
  // No preview is read for an identifier that TemplatePathOfId refused, so that item keeps an
  // empty preview.
  if (!item.templatePath.isEmpty()) {
    templates::ReadTemplateSection(item.templatePath, QStringLiteral("PRE"), item.preview);
  }
  return item;
}

// The "TempLateINDEX" + i children of "TempLates" by their number text, the
// first of each name as a lookup by path finds it, in one walk: a large page
// count must not make the lookup quadratic.
QHash<QString, pugi::xml_node> PairElements(pugi::xml_node templates) {
  static const QString prefix = QStringLiteral("TEMPLATEINDEX");
  QHash<QString, pugi::xml_node> pairs;
  for (pugi::xml_node child = templates.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    QString name = QString::fromUtf8(child.name());
    // A namespace prefix before the colon is dropped, and the name is upper-cased, so
    // "x:TempLateIndex3" and "TEMPLATEINDEX3" both key "3".
    if (const qsizetype colon = name.indexOf(QLatin1Char(':')); colon >= 0) name = name.mid(colon + 1);
    name = name.toUpper();
    if (!name.startsWith(prefix)) continue;
    // The key is the raw text after the prefix, so "03" is stored as "03" and never matches the
    // lookup by QString::number(3).
    const QString number = name.mid(prefix.size());
    // On a duplicate number the first element in document order is kept, and later ones are
    // ignored.
    if (!pairs.contains(number)) pairs.insert(number, child);
  }
  return pairs;
}

}  // namespace

QString TemplatePathOfId(const QString& identifier) {
  const QString fileName = identifier + QStringLiteral(".tpt");
  // The ".tpt" suffix is added before the plain-name check, so the whole file name is what gets
  // tested.
  if (identifier.isEmpty() || !platform::isPlainFileName(fileName)) return {};
  return platform::appPath(QStringLiteral("data\\template\\") + fileName);
}

std::optional<TemplateSet> ReadTemplateSet(const QString& albumInfoXml) {
  pugi::xml_document document;
  if (!album::LoadXmlText(document, albumInfoXml)) return std::nullopt;
  const QString name = album::GetChildTextByPath(document, QStringLiteral("AlbumInfo/ALbumName"));
  // The count comes from a file: bounded like every reader of the document.
  const int pairs = std::clamp(
      album::LeadingInteger(album::GetChildTextByPath(document, QStringLiteral("AlbumInfo/ALbumPageCount"))),
      0, album::kMaxSpreadCount);

  TemplateSet set;
  // In pages as the product list counts them, not in pairs: one product, one count.
  set.heading = QStringLiteral("模版：") + name + QLatin1Char('(') +
                QString::number(album::NumberedPageCount(pairs)) + QStringLiteral("页)");
  // The lookup is built once, before the loop, so each pair costs one hash lookup.
  const QHash<QString, pugi::xml_node> pairNodes =
      PairElements(album::FindChildByPath(document, QStringLiteral("AlbumInfo/TempLates")));
  for (int i = 0; i < pairs; ++i) {
    // A pair number with no element gives a default-constructed node from QHash::value.
    const pugi::xml_node pair = pairNodes.value(QString::number(i));
    const QString left = album::GetChildTextByPath(pair, QStringLiteral("TemplateID0"));
    const QString right = album::GetChildTextByPath(pair, QStringLiteral("TemplateID1"));
    if (i == 0) {
      // The back cover is numbered as the last page, for example 5 pairs give "9页".
      set.items.push_back(ItemOf(left, QStringLiteral("封底( ") + QString::number(2 * pairs - 1) +
                                           QStringLiteral("页 )")));
      set.items.push_back(ItemOf(right, QStringLiteral("封面( 1页 )")));
    } else if (i == 1) {
      TemplateSetItem flyleaf;
      flyleaf.caption = QStringLiteral("扉页");
      flyleaf.blank = true;
      set.items.push_back(flyleaf);
      // The flyleaf's left template is listed only when its identifier resolves to a path, unlike
      // every other template slot.
      if (!TemplatePathOfId(left).isEmpty()) set.items.push_back(ItemOf(left, PageCaption(1)));
      set.items.push_back(ItemOf(right, PageCaption(2)));
    } else {
      // Pair i covers pages 2i - 1 and 2i, so pair 2 shows pages 3 and 4.
      set.items.push_back(ItemOf(left, PageCaption(2 * i - 1)));
      set.items.push_back(ItemOf(right, PageCaption(2 * i)));
    }
  }
  return set;
}

}  // namespace vtl::editor
