#pragma once
// Reading the "ALBM" upload file and the cart package. The host reads files
// that arrive from outside, so every length is checked against what is left
// before anything is read, pictures are only located (never loaded whole) and
// the file must end exactly after the last picture.
//
// Upload file: "ALBM" | infoLen | info | coverLen | cover | sampleLen | sample |
//   spreadCount | per spread: leftLen | left | rightLen | right |
//   per spread: printLen | print
// Cart package: "ALBM" | infoLen | info | coverLen | cover
// Integers are 32-bit signed little-endian; every picture is a JPEG.
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>
#include <vector>

#include "album/album_info_xml.h"

namespace vtl::album {

// Where one picture lies in the file.
struct UploadPart {
  qint64 offset = 0;
  qint64 length = 0;
};

struct UploadPackageIndex {
  QByteArray info;   // the information document, in the code page
  QByteArray cover;  // the cover mock-up, a whole JPEG
  UploadPart sample;
  int spreadCount = 0;
  std::vector<UploadPart> previews;  // two per spread: left, right
  std::vector<UploadPart> prints;    // one per spread
};

struct UploadPackageLimits {
  qint64 maxInfoBytes = 1 << 20;
  qint64 maxPictureBytes = qint64(256) << 20;
  int maxSpreads = kMaxSpreadCount;
  // The cover is the one picture read into memory.
  qint64 maxCoverBytes = qint64(32) << 20;
};

// Reads the layout from the device's current position to its end. The device
// must be open for reading and random access. Nothing, with `error`, for any
// length out of bounds, a picture that does not start with the JPEG start
// marker, a file cut short or bytes after the last picture.
std::optional<UploadPackageIndex> ReadUploadPackage(QIODevice& in, QString* error,
                                                    const UploadPackageLimits& limits = {});

struct CartPackage {
  QByteArray info;  // in the code page, with "ALbumMD5"
  QByteArray cover;
};

std::optional<CartPackage> ReadCartPackage(const QByteArray& bytes, QString* error);

// The values of the information document the host acts on. Numbers are -1
// when missing or not a number.
struct UploadInfoFields {
  QString user, productId, name, md5;
  int size = -1, spreads = -1;
};

// Nothing when the text does not parse or its document element is not "AlbumInfo".
std::optional<UploadInfoFields> ParseUploadInfo(const QByteArray& infoInCodePage);

// True when `bytes` begin with the JPEG start-of-image marker.
bool StartsLikeJpeg(const QByteArray& bytes);

}  // namespace vtl::album
