#pragma once
// The album container ("ABUM"), shared by user album files (".alb") and
// product album files (".abm"):
//   0      4  "ABUM"
//   4      4  T, thumbnail size (int32 little-endian)
//   8      T  thumbnail, a complete picture file
//   8+T    4  X, document size
//   12+T   X  the AlbumInfo document in the code page, no BOM, no terminator
#include <QByteArray>
#include <QString>

namespace vtl::album {

inline constexpr char kAlbumMagic[] = "ABUM";

// Writes a container from a picture file and a document text, atomically,
// after creating the target's folder path. A missing (or empty) thumbnail file
// gives T = 0, which the readers treat as "no thumbnail". False when the folder
// cannot be made, the thumbnail exists but cannot be read, or the write fails;
// the target is then unchanged.
bool SaveAlbumFileFromParts(const QString& path, const QString& thumbnailFile,
                            const QString& documentText);

// True when the file exists and starts with "ABUM".
bool IsAlbumFile(const QString& path);

// Reads one part of a container: `part` "THUMB" (the thumbnail) or "XML" (the
// document), compared upper-cased. Without `targetPath`, "THUMB" sets `bytes`;
// "XML" sets `bytes` to the stored bytes and `text` to the decoded document.
// With `targetPath`, the part is appended to that file instead (created when
// missing) in blocks of 32768 bytes and `bytes`/`text` are left alone.
// False for a non-album file, an unknown part, a part of size 0, and any size
// that does not fit in the file.
bool ReadAlbumPart(const QString& path, const QString& part, QByteArray& bytes, QString& text,
                   const QString& targetPath = {});

}  // namespace vtl::album
