/*
 * Fetches the service's catalogue XML and stores it atomically as UTF-8, and reads a product's
 * page limits from such a file. The two share nothing but the file. The lookup decodes UTF-8 first
 * and falls back to the code page, so a catalogue placed by hand in the code page is read as well.
 */
#include "online/catalogue_lookup.h"

#include "album/xml_helpers.h"
#include "online/curl_request.h"
#include "online/service_host.h"
#include "platform/atomic_file.h"
#include "platform/code_page.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <pugixml.hpp>

namespace vtl::online {
namespace {

// 4 MiB cap on the downloaded catalogue.
constexpr qint64 kMaxCatalogueBytes = 4 << 20;

// Leading and trailing spaces are allowed, so " 12 " gives 12; "12a" fails. On failure `value`
// keeps what it had.
bool wholeNumber(const QString& text, int& value) {
  bool ok = false;
  const int number = text.trimmed().toInt(&ok);
  if (ok) value = number;
  return ok;
}

// UTF-8 as the cache keeps it; a document copied in by hand may be in the code page.
QString decodeCatalogue(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8.decode(bytes);
  // A single invalid UTF-8 sequence sends the whole file to the code-page decoder.
  return utf8.hasError() ? platform::fromCodePage(bytes) : text;
}

}  // namespace

QString CatalogueCacheFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/Folimora/catalogue.xml");
}

bool RefreshCatalogue(const QString& host, const QString& cacheFile) {
  // An empty cacheFile means the default cache location.
  const QString target = cacheFile.isEmpty() ? CatalogueCacheFile() : cacheFile;
  detail::CurlOptions options;
  options.url = ServiceUrl(host, QString::fromLatin1(kCataloguePath)).toEncoded();
  options.maxBytes = kMaxCatalogueBytes;
  const detail::CurlOutcome fetched = detail::PerformCurl(options);
  if (!fetched.ok) return false;
  const QString text = detail::DecodeFetchedText(fetched);
  pugi::xml_document document;
  // An answer that does not parse, or has no root element, leaves the old cache as it was.
  if (!album::LoadXmlText(document, text) || !document.document_element()) return false;
  // Kept in UTF-8, as XML without a declaration is read.
  return QDir().mkpath(QFileInfo(target).absolutePath()) &&
         platform::writeFileAtomically(target, text.toUtf8());
}

bool LookupPageLimits(const QString& cataloguePath, int productId, PageLimits& limits) {
  const std::optional<QByteArray> bytes = platform::readWholeFile(cataloguePath);
  if (!bytes) return false;
  pugi::xml_document document;
  if (!album::LoadXmlText(document, decodeCatalogue(*bytes)) || !document.document_element())
    return false;
  const pugi::xml_node root = document.document_element();
  int count = 0;
  // A missing or non-numeric COUNT fails the whole lookup, even if entries are present.
  if (!wholeNumber(album::GetChildTextByPath(root, QStringLiteral("COUNT")), count)) return false;
  for (int n = 1; n <= count; ++n) {
    const pugi::xml_node entry = album::FindChildByPath(root, QStringLiteral("INDEX") + QString::number(n));
    if (!entry) break;  // the document holds no more entries than it has
    int id = 0;
    // The first entry with the id wins; a later duplicate is never reached.
    if (!wholeNumber(album::GetChildTextByPath(entry, QStringLiteral("ProductID")), id) || id != productId)
      continue;
    // The defaults stay when a field is empty or not a number, since wholeNumber writes nothing on
    // failure: MinPagecount "abc" gives 11.
    PageLimits found{11, 50};
    const QString fewest = album::GetChildTextByPath(entry, QStringLiteral("MinPagecount"));
    const QString most = album::GetChildTextByPath(entry, QStringLiteral("MaxPagecount"));
    if (!fewest.trimmed().isEmpty()) wholeNumber(fewest, found.fewest);
    if (!most.trimmed().isEmpty()) wholeNumber(most, found.most);
    // `limits` is written only here, so every false return leaves it untouched.
    limits = found;
    return true;
  }
  return false;
}

}  // namespace vtl::online
