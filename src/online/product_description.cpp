/*
 * Parses a fetched product description with pugixml and checks it field by field, returning either
 * the full description or the first refusal found. Names are checked as plain file names, the
 * spread count against maxSpreads, and each template address against the service host.
 */
#include "online/product_description.h"

#include "album/xml_helpers.h"
#include "online/service_host.h"
#include "platform/stored_path.h"

#include <pugixml.hpp>

namespace vtl::online {
namespace {

DescriptionRefusal refused(QString reason) { return DescriptionRefusal{std::move(reason)}; }

}  // namespace

std::variant<ProductDescription, DescriptionRefusal> ReadProductDescription(const QString& text,
                                                                            const QString& host,
                                                                            int maxSpreads) {
  pugi::xml_document document;
  if (text.trimmed().isEmpty() || !album::LoadXmlText(document, text) || !document.document_element())
    return refused(QStringLiteral("the description is not XML"));

  const pugi::xml_node info = document.document_element();
  ProductDescription description;
  description.albumId = album::GetChildTextByPath(info, QStringLiteral("AlbumID")).trimmed();
  if (!platform::isPlainFileName(description.albumId))
    return refused(QStringLiteral("\"AlbumID\" is not a plain file name"));
  // LeadingInteger reads the number at the start of the element's text. The element names must
  // match exactly as written, ALbumPageCount included.
  description.spreadCount = album::LeadingInteger(album::GetChildTextByPath(info, QStringLiteral("ALbumPageCount")));
  if (description.spreadCount < 0 || description.spreadCount > maxSpreads)
    return refused(QStringLiteral("the spread count is out of range"));
  description.sizeClass = album::LeadingInteger(album::GetChildTextByPath(info, QStringLiteral("AlbumSize")));

  // Spreads are numbered from 1. For spread 3, the right side's ID is read from
  // TempLates/TempLateINDEX3/TemplateID1 and its address from TemplateDownloadUrl1. Side 0 is read
  // before side 1, which gives the left-first order; a count of 0 yields no templates.
  for (int n = 1; n <= description.spreadCount; ++n) {
    const QString spreadPath = QStringLiteral("TempLates/TempLateINDEX") + QString::number(n);
    for (const char* side : {"0", "1"}) {
      const QString id =
          album::GetChildTextByPath(info, spreadPath + QStringLiteral("/TemplateID") + QLatin1String(side)).trimmed();
      if (id.isEmpty()) continue;  // a side without a template
      if (!platform::isPlainFileName(id))
        return refused(QStringLiteral("template ID \"%1\" is not a plain file name").arg(id));
      const QUrl url(
          album::GetChildTextByPath(info, spreadPath + QStringLiteral("/TemplateDownloadUrl") + QLatin1String(side))
              .trimmed());
      // The address is checked only for sides that have an ID, and the first failing template
      // refuses the whole description.
      if (!IsOnServiceHost(url, host))
        return refused(QStringLiteral("the address of template \"%1\" is not on the service host").arg(id));
      description.templates.push_back({n, id, url});
    }
  }
  return description;
}

}  // namespace vtl::online
