/*
 * Builds the list entry of an album container and the three list captions shown from it.
 * ReadAlbumListEntry reads the container's "XML" part through ReadAlbumPart and parses it. It then
 * takes four values by element path below the root element, fetches the "THUMB" part and adds the
 * file's modification time. The caption functions only format an entry already read, and
 * NumberedPageCount turns its spread count into pages.
 */
#include "album/album_list_entry.h"

#include <QFileInfo>

#include "album/album_file.h"
#include "album/album_record.h"
#include "album/xml_helpers.h"

namespace vtl::album {

std::optional<AlbumListEntry> ReadAlbumListEntry(const QString& path) {
  QByteArray raw;
  QString documentText;
  // Both steps must succeed. Otherwise there is no entry and the file stays out of the lists.
  if (!ReadAlbumPart(path, QStringLiteral("XML"), raw, documentText)) return std::nullopt;
  pugi::xml_document document;
  if (!LoadXmlText(document, documentText)) return std::nullopt;
  const pugi::xml_node root = document.document_element();

  AlbumListEntry entry;
  entry.name = GetChildTextByPath(root, QStringLiteral("AlbumName"));
  entry.size = LeadingInteger(GetChildTextByPath(root, QStringLiteral("AlbumSize")));
  entry.pageCount = LeadingInteger(GetChildTextByPath(root, QStringLiteral("ALbumPageCount")));
  entry.photoCount = LeadingInteger(GetChildTextByPath(root, QStringLiteral("ALbumPhotoCount")));
  QString unused;
  // The thumbnail is optional. After a failed read, whatever is in the thumbnail is cleared so
  // that an empty thumbnail means none, and the entry is still returned.
  if (!ReadAlbumPart(path, QStringLiteral("THUMB"), entry.thumbnail, unused)) {
    entry.thumbnail.clear();
  }
  // When the time cannot be found, lastModified gives an invalid QDateTime, which OpenAlbumCaption
  // tests before formatting.
  entry.modified = QFileInfo(path).lastModified();
  return entry;
}

QString SizeClassName(int size) {
  switch (size) {
    case 0: return QStringLiteral("横册");
    case 1: return QStringLiteral("方册");
    case 2: return QStringLiteral("竖册");
    default: return {};
  }
}

QString ProductListCaption(const AlbumListEntry& entry) {
  // Example: an entry named "A" with 10 spreads gives NumberedPageCount 19 and the caption
  // "A(19页)".
  return entry.name + QStringLiteral("(") + QString::number(NumberedPageCount(entry.pageCount)) +
         QStringLiteral("页)");
}

OpenAlbumCaptionParts OpenAlbumCaption(const AlbumListEntry& entry) {
  OpenAlbumCaptionParts parts;
  parts.name = entry.name;
  if (entry.modified.isValid()) {
    parts.time = entry.modified.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
  }
  return parts;
}

QString CatalogueCaption(const AlbumListEntry& entry) {
  const QString sizeName = SizeClassName(entry.size);
  // The two blanks come only after a known size name, so an unknown class starts directly with the
  // page count.
  QString caption = sizeName.isEmpty() ? QString() : sizeName + QStringLiteral("  ");
  // Example: size 1, 10 spreads and 40 photos give "方册  19 页/40 张".
  caption += QString::number(NumberedPageCount(entry.pageCount)) + QStringLiteral(" 页") +
             QStringLiteral("/") + QString::number(entry.photoCount) + QStringLiteral(" 张");
  return caption;
}

}  // namespace vtl::album
