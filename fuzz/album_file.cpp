// Every reader of the album container on one file: the part readers (into
// memory and into a file), the list entry, the inspect description, and the
// document reader on whatever "XML" yields.
#include <QFile>
#include <QString>

#include <cstdlib>

#include "album/album_file.h"
#include "album/album_file_inspect.h"
#include "album/album_info_xml.h"
#include "album/album_list_entry.h"
#include "fuzz_support.h"

using namespace vtl::album;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = vtl::fuzz::writeScratchFile(data, size);
  const bool isAlbum = IsAlbumFile(path);

  QByteArray thumb;
  QByteArray stored;
  QString text;
  const bool thumbOk = ReadAlbumPart(path, QStringLiteral("thumb"), thumb, text);
  const bool xmlOk = ReadAlbumPart(path, QStringLiteral("XML"), stored, text);
  if ((thumbOk || xmlOk) && !isAlbum) std::abort();

  // The copy into a file must agree with the read into memory.
  const QString target = vtl::fuzz::scratchTargetPath();
  QByteArray unusedBytes;
  QString unusedText;
  const bool copied = ReadAlbumPart(path, QStringLiteral("XML"), unusedBytes, unusedText, target);
  if (copied != xmlOk) std::abort();
  if (copied) {
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != stored) std::abort();
  }

  const auto entry = ReadAlbumListEntry(path);
  if (entry && !xmlOk) std::abort();
  if (entry) {
    ProductListCaption(*entry);
    CatalogueCaption(*entry);
    OpenAlbumCaption(*entry);
  }

  QString error;
  const auto described = DescribeAlbumFile(path, &error);
  if (!described && error.isEmpty()) std::abort();

  if (xmlOk) {
    AlbumRecord record;
    ReadAlbumInfo(text, record);
  }
  return 0;
}
