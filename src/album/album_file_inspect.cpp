/*
 * Describes an album container for inspection, giving up with a one-line reason at the first
 * unusable header. sizeField checks each size field against the bytes left after it, so the
 * thumbnail size bounds where the document size is looked for. The document bytes are decoded from
 * the code page, and the layout values go into a JSON object next to the text. The text is then
 * read into an AlbumRecord: when that fails the object carries documentError instead of a record;
 * otherwise the record's fields, the photo count as the file states it, and any AlbumID are added.
 */
#include "album/album_file_inspect.h"

#include <QJsonArray>

#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "album/xml_helpers.h"
#include "platform/binary_file.h"
#include "platform/code_page.h"

namespace vtl::album {
namespace {

// Returns nothing so that callers can fail in one statement; with a null error the reason is
// dropped.
std::optional<QJsonObject> fail(QString* error, const QString& reason) {
  if (error) *error = reason;
  return std::nullopt;
}

// The size field at `offset` named `what`, or a reason why it is unusable.
std::optional<qint64> sizeField(platform::BinaryReader& reader, qint64 offset, const char* what,
                                QString& reason) {
  // A value that cannot be read is reported as truncation at this offset.
  const auto value = reader.int32At(offset);
  if (!value) {
    reason = QStringLiteral("truncated: no %1 size at offset %2").arg(QLatin1String(what)).arg(offset);
    return std::nullopt;
  }
  if (*value < 0) {
    reason = QStringLiteral("negative %1 size %2").arg(QLatin1String(what)).arg(*value);
    return std::nullopt;
  }
  // The bytes after the field itself: in a 120-byte file the thumbnail field at 4 leaves 112, so T
  // = 112 passes and T = 113 is refused.
  const qint64 left = reader.size() - (offset + 4);
  if (*value > left) {
    reason = QStringLiteral("truncated: %1 size %2 exceeds the %3 bytes left")
                 .arg(QLatin1String(what))
                 .arg(*value)
                 .arg(left);
    return std::nullopt;
  }
  return *value;
}

// Keys follow the AlbumRecord members, not the element names, so AlbumWidth appears as Width; each
// spread entry becomes one object of the Pages array, in record order.
QJsonObject recordObject(const AlbumRecord& r) {
  QJsonArray pages;
  for (const SpreadEntry& entry : r.Pages) {
    pages.append(QJsonObject{{QStringLiteral("PageFile"), entry.PageFile},
                             {QStringLiteral("UsedFiles"), entry.UsedFiles},
                             {QStringLiteral("TemplateLeft"), entry.TemplateLeft},
                             {QStringLiteral("TemplateRight"), entry.TemplateRight},
                             {QStringLiteral("CheckResult"), entry.CheckResult}});
  }
  return QJsonObject{{QStringLiteral("Width"), r.Width},
                     {QStringLiteral("Height"), r.Height},
                     {QStringLiteral("RealWidth"), static_cast<double>(r.RealWidth)},
                     {QStringLiteral("RealHeight"), static_cast<double>(r.RealHeight)},
                     {QStringLiteral("RealPixelWidth"), r.RealPixelWidth},
                     {QStringLiteral("RealPixelHeight"), r.RealPixelHeight},
                     {QStringLiteral("Size"), r.Size},
                     {QStringLiteral("Unit"), r.Unit},
                     {QStringLiteral("Res"), r.Res},
                     {QStringLiteral("PageCount"), r.PageCount},
                     {QStringLiteral("CoverType"), r.CoverType},
                     {QStringLiteral("CoverId"), r.CoverId},
                     {QStringLiteral("Type"), r.Type},
                     {QStringLiteral("ProductId"), r.ProductId},
                     {QStringLiteral("Name"), r.Name},
                     {QStringLiteral("MaxPage"), r.MaxPage},
                     {QStringLiteral("MinPage"), r.MinPage},
                     {QStringLiteral("PhotoCount"), r.PhotoCount},
                     {QStringLiteral("SourceId"), r.SourceId},
                     {QStringLiteral("Pages"), pages}};
}

}  // namespace

std::optional<QJsonObject> DescribeAlbumFile(const QString& path, QString* error) {
  platform::BinaryReader reader(path);
  if (!reader.ok()) return fail(error, QStringLiteral("cannot open the file"));
  if (!reader.startsWith(QByteArray(kAlbumMagic, 4))) {
    return fail(error, QStringLiteral("not an album file"));
  }
  QString reason;
  const auto thumbSize = sizeField(reader, 4, "thumbnail", reason);
  if (!thumbSize) return fail(error, reason);
  // T is at most the bytes left after its field, so 8 + T lies within the file or at its end; at
  // the end the next sizeField reports truncation.
  const qint64 documentSizeOffset = 8 + *thumbSize;
  const auto documentSize = sizeField(reader, documentSizeOffset, "document", reason);
  if (!documentSize) return fail(error, reason);
  const qint64 documentOffset = documentSizeOffset + 4;
  // X has been checked against the bytes left, but a failed read still gets its own reason.
  const auto raw = reader.bytesAt(documentOffset, *documentSize);
  if (!raw) return fail(error, QStringLiteral("cannot read the document"));
  const QString document = platform::fromCodePage(*raw);

  QJsonObject out{{QStringLiteral("format"), QStringLiteral("album")},
                  {QStringLiteral("magic"), QString::fromLatin1(kAlbumMagic)},
                  {QStringLiteral("fileSize"), reader.size()},
                  {QStringLiteral("thumbnailSizeOffset"), 4},
                  {QStringLiteral("thumbnailSize"), *thumbSize},
                  {QStringLiteral("thumbnailOffset"), 8},
                  {QStringLiteral("documentSizeOffset"), documentSizeOffset},
                  {QStringLiteral("documentSize"), *documentSize},
                  {QStringLiteral("documentOffset"), documentOffset},
                  {QStringLiteral("trailingBytes"), reader.size() - documentOffset - *documentSize},
                  {QStringLiteral("document"), document}};

  AlbumRecord record;
  // A document that does not parse still returns the layout and the text, so a damaged file can be
  // looked into.
  if (!ReadAlbumInfo(document, record)) {
    out.insert(QStringLiteral("documentError"), QStringLiteral("the document does not parse"));
    return out;
  }
  // Parsed a second time to read values the record does not carry as the file states them.
  pugi::xml_document parsed;
  LoadXmlText(parsed, document);
  // The reader keeps PhotoCount from the open album; here the file's own value counts.
  record.PhotoCount =
      LeadingInteger(GetChildText(parsed, QStringLiteral("ALbumPhotoCount"), QStringLiteral("0")));
  QJsonObject fields = recordObject(record);
  // Searched from the root element; the key is added only when the node exists, since not every
  // document has one.
  const pugi::xml_node albumId = FindChildByPath(parsed.document_element(), QStringLiteral("AlbumID"));
  if (albumId) fields.insert(QStringLiteral("AlbumID"), NodeText(albumId));
  out.insert(QStringLiteral("record"), fields);
  return out;
}

}  // namespace vtl::album
