/*
 * Builds the upload information document with pugixml. It creates an "AlbumInfo" root, fills it
 * with the record's values in a fixed element order, adds one template group per described spread,
 * and serializes the result through XmlDocumentText.
 */
#include "album/upload_info.h"

#include "album/album_info_xml.h"
#include "album/xml_helpers.h"

#include <pugixml.hpp>

namespace vtl::album {

// Delegating keeps the upload document and the AlbumInfo document stating the same spread count.
int UploadSpreadCount(const AlbumRecord& r) { return DescribedSpreadCount(r); }

QString BuildUploadInfo(const AlbumRecord& r, const QString& user, const QString& digest) {
  const auto number = [](int value) { return QString::number(value); };
  // The count is already limited to 0..Pages.size(), so the indexing below stays in range.
  // Example: PageCount 12 with 10 entries writes 10 groups and "ALbumPageCount" 10.
  const int spreadCount = UploadSpreadCount(r);
  pugi::xml_document document;
  pugi::xml_node info = document.append_child("AlbumInfo");
  AddTextElement(info, QStringLiteral("UserID"), user);
  // Width and height here carry the physical size as decimal text. The preview elements below
  // carry the canvas size in pixels.
  AddTextElement(info, QStringLiteral("AlbumWidth"), DecimalText(r.RealWidth));
  AddTextElement(info, QStringLiteral("AlbumHeight"), DecimalText(r.RealHeight));
  AddTextElement(info, QStringLiteral("AlbumUnit"), number(r.Unit));
  AddTextElement(info, QStringLiteral("AlbumPreviewWidth"), number(r.Width));
  AddTextElement(info, QStringLiteral("AlbumPreviewHeight"), number(r.Height));
  AddTextElement(info, QStringLiteral("AlbumSize"), number(r.Size));
  AddTextElement(info, QStringLiteral("AlbumRes"), number(r.Res));
  AddTextElement(info, QStringLiteral("AlbumCoverType"), number(r.CoverType));
  AddTextElement(info, QStringLiteral("AlbumCOVERID"), r.CoverId);
  AddTextElement(info, QStringLiteral("AlbumType"), number(r.Type));
  AddTextElement(info, QStringLiteral("AlbumProductID"), number(r.ProductId));
  AddTextElement(info, QStringLiteral("AlbumName"), r.Name);
  AddTextElement(info, QStringLiteral("ALbumPageCount"), number(spreadCount));
  // The digest element is present only when a digest is given.
  if (!digest.isEmpty()) AddTextElement(info, QStringLiteral("ALbumMD5"), digest);
  pugi::xml_node templates = info.append_child("TempLates");
  for (int i = 0; i < spreadCount; ++i) {
    const SpreadEntry& entry = r.Pages[static_cast<size_t>(i)];
    pugi::xml_node spread =
        templates.append_child(QStringLiteral("TempLateINDEX%1").arg(i).toUtf8().constData());
    AddTextElement(spread, QStringLiteral("TemplateID0"), entry.TemplateLeft);
    // Download addresses are always written empty.
    AddTextElement(spread, QStringLiteral("TemplateDownloadUrl0"), QString());
    AddTextElement(spread, QStringLiteral("TemplateID1"), entry.TemplateRight);
    AddTextElement(spread, QStringLiteral("TemplateDownloadUrl1"), QString());
  }
  return XmlDocumentText(document);
}

}  // namespace vtl::album
