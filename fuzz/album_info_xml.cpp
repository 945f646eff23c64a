// The AlbumInfo reader and the XML helpers on arbitrary text. The input is the
// document, optionally followed by a NUL byte and a name / XPath / path to try
// on it. Whatever the reader accepts must survive writing and reading again.
#include <QString>

#include <cstdlib>
#include <cstring>

#include "album/album_info_xml.h"
#include "album/xml_helpers.h"

using namespace vtl::album;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const void* nul = std::memchr(bytes, 0, size);
  const size_t documentSize = nul ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : size;
  const QString text = QString::fromUtf8(bytes, static_cast<qsizetype>(documentSize));
  const QString query =
      nul ? QString::fromUtf8(bytes + documentSize + 1, static_cast<qsizetype>(size - documentSize - 1))
          : QStringLiteral("AlbumInfo/AlbumName");

  AlbumRecord record;
  record.PhotoCount = 7;
  if (ReadAlbumInfo(text, record)) {
    if (record.PageCount < 0 || record.PageCount > kMaxSpreadCount ||
        record.Pages.size() != static_cast<size_t>(record.PageCount)) {
      std::abort();
    }
    AlbumRecord again;
    again.PhotoCount = record.PhotoCount;
    if (!ReadAlbumInfo(BuildAlbumInfoXml(record), again) || !(again == record)) std::abort();
  }

  GetXmlPathText(text, query);
  GetXmlPathText(text, QStringLiteral("root/version"));
  pugi::xml_document document;
  if (LoadXmlText(document, text)) {
    GetChildText(document, query, QString());
    GetChildTextByPath(document.document_element(), query);
  }

  const float value = LeadingDecimal(text);
  if (LeadingDecimal(DecimalText(value)) != value) std::abort();
  LeadingInteger(text);
  return 0;
}
