#pragma once
// The page file (".pag") at container level: a JPEG preview of the spread and
// the spread's layered-image stream, which is an opaque block here.
//
//   0 "ALB"   3 preview size P   7 preview (P bytes)
//   7+P layers size L   11+P layer stream (L bytes); nothing follows
//
// A stream longer than 13 bytes is stored with "VANTORELALBUM" in place of its
// first 13 bytes; shorter streams are stored as they are.
#include <QByteArray>
#include <QString>

namespace vtl::album {

inline constexpr char kPageFileMagic[] = "ALB";
inline constexpr qint64 kPagePreviewSizeOffset = 3;
inline constexpr qint64 kPagePreviewOffset = 7;

// Writes a page file atomically (the target is replaced only when every byte
// was written). False when a part is too large for a 32-bit size or the
// write fails; the target is then untouched.
bool WritePageFile(const QString& path, const QByteArray& previewJpeg,
                   const QByteArray& layerStream);

// The preview bytes of a page file (empty when it has none). False when the
// file is missing, does not start with "ALB" or its preview size does not fit
// the file; `bytes` is then untouched.
bool ReadPagePreview(const QString& path, QByteArray& bytes);

// A named part of a page file. Only "THUMB" (the preview) exists, compared
// after upper-casing; false for any other name and for a page without preview.
bool ReadPagePart(const QString& path, const QString& part, QByteArray& bytes);

// The layer stream ready for decoding: when it is longer than 13 bytes, its
// first 13 bytes are the canvas stream signature again; shorter streams come
// back as stored. False when the file is not a page file or a size does not
// fit the file.
bool ReadPageLayerStream(const QString& path, QByteArray& bytes);

}  // namespace vtl::album
