/*
 * Writes and reads the album container. Saving reads the thumbnail file, converts the document
 * text to the code page, builds the magic with the thumbnail size and the document size field in
 * memory, and hands the four pieces with their total size to an atomic replace. Reading opens a
 * BinaryReader, checks the magic, and locate derives a part's offset and length from the two size
 * fields before the part is returned or appended to a file.
 */
#include "album/album_file.h"

#include <QFileInfo>

#include <limits>

#include "platform/atomic_file.h"
#include "platform/binary_file.h"
#include "platform/code_page.h"
#include "platform/path_text.h"

namespace vtl::album {
namespace {

const QByteArray kMagic = QByteArray(kAlbumMagic, 4);

struct PartRange {
  qint64 offset = 0;
  qint64 size = 0;
};

enum class Part { Thumb, Xml, Unknown };

Part partOf(const QString& name) {
  const QString upper = name.toUpper();
  if (upper == QLatin1String("THUMB")) return Part::Thumb;
  if (upper == QLatin1String("XML")) return Part::Xml;
  return Part::Unknown;
}

// Where a part lies, every size checked against the file; nothing when a size
// is missing, negative or runs past the end.
std::optional<PartRange> locate(platform::BinaryReader& reader, Part part) {
  // The thumbnail starts at 8 and the document size field follows it: with T = 100 that field is
  // at 108 and the document at 112.
  const auto thumbSize = reader.sizeAt(4, 8);
  if (!thumbSize) return std::nullopt;
  if (part == Part::Thumb) return PartRange{8, *thumbSize};
  const qint64 sizeOffset = 8 + static_cast<qint64>(*thumbSize);
  const auto documentSize = reader.sizeAt(sizeOffset, sizeOffset + 4);
  if (!documentSize) return std::nullopt;
  return PartRange{sizeOffset + 4, *documentSize};
}

// Both sizes are written as int32, so a part above 2147483647 bytes cannot be described.
bool fitsInt32(qint64 size) { return size >= 0 && size <= std::numeric_limits<qint32>::max(); }

}  // namespace

bool SaveAlbumFileFromParts(const QString& path, const QString& thumbnailFile,
                            const QString& documentText) {
  if (path.isEmpty()) return false;
  const QString folder = platform::ParentOfPath(path);
  // An empty parent is a bare file name, for which no folder is made.
  if (!folder.isEmpty() && !platform::EnsureFolderPath(folder)) return false;

  QByteArray thumbnail;
  // A missing thumbnail file leaves the bytes empty, so T is written as 0.
  if (!thumbnailFile.isEmpty() && QFileInfo::exists(thumbnailFile)) {
    const auto read = platform::readWholeFile(thumbnailFile);
    if (!read) return false;
    thumbnail = *read;
  }
  const QByteArray document = platform::toCodePage(documentText);
  if (!fitsInt32(thumbnail.size()) || !fitsInt32(document.size())) return false;

  QByteArray head = kMagic;
  platform::appendInt32(head, static_cast<qint32>(thumbnail.size()));
  QByteArray middle;
  platform::appendInt32(middle, static_cast<qint32>(document.size()));
  // 8 bytes of head, T, 4 bytes of document size and X: the full length handed to the atomic
  // write.
  const qint64 size = head.size() + thumbnail.size() + middle.size() + document.size();
  return platform::replaceFileAtomically(
      path,
      [&](QIODevice& out) {
        return out.write(head) == head.size() && out.write(thumbnail) == thumbnail.size() &&
               out.write(middle) == middle.size() && out.write(document) == document.size();
      },
      size);
}

bool IsAlbumFile(const QString& path) {
  platform::BinaryReader reader(path);
  return reader.ok() && reader.startsWith(kMagic);
}

bool ReadAlbumPart(const QString& path, const QString& part, QByteArray& bytes, QString& text,
                   const QString& targetPath) {
  const Part which = partOf(part);
  if (which == Part::Unknown) return false;
  platform::BinaryReader reader(path);
  if (!reader.ok() || !reader.startsWith(kMagic)) return false;
  const auto range = locate(reader, which);
  // A size of 0 counts as no part, so a container with T = 0 reports no thumbnail.
  if (!range || range->size == 0) return false;
  // With a target path the range goes from the reader to that file; bytes and text stay untouched.
  if (!targetPath.isEmpty()) return reader.appendRangeTo(range->offset, range->size, targetPath);
  auto data = reader.bytesAt(range->offset, range->size);
  if (!data) return false;
  // Only the document is decoded; bytes receive the raw stored bytes for either part.
  if (which == Part::Xml) text = platform::fromCodePage(*data);
  bytes = std::move(*data);
  return true;
}

}  // namespace vtl::album
