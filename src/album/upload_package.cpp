/*
 * Reads the two package layouts. The upload file holds the magic, the information, the cover, a
 * sample picture, the spread count, two previews per spread and one print picture per spread. The
 * cart package holds only the magic, the information and the cover. PackageReader walks a
 * QIODevice front to back, checks every length against the bytes left and keeps the first fault.
 * The public readers call its steps in layout order and pass the fault on as the error text.
 * ParseUploadInfo separately decodes the information bytes and reads a few fields.
 */
#include "album/upload_package.h"

#include <QBuffer>

#include <pugixml.hpp>

#include "album/xml_helpers.h"
#include "platform/code_page.h"

namespace vtl::album {
namespace {

constexpr char kMagic[] = "ALBM";

// Reads the layout front to back; the first fault is kept in `error`.
class PackageReader {
 public:
  // The end is fixed when the reader is made. left() is measured from the current position, so
  // each length is checked against what actually remains.
  explicit PackageReader(QIODevice& in) : in_(in), end_(in.size()) {}

  qint64 left() const { return end_ - in_.pos(); }
  bool failed() const { return !error_.isEmpty(); }
  const QString& error() const { return error_; }

  bool fail(const QString& why) {
    // Only the first fault is kept, so later follow-on failures cannot overwrite the real cause.
    if (error_.isEmpty()) error_ = why;
    return false;
  }

  // Consumes the four magic bytes on success.
  bool magic() {
    if (left() < 4) return fail(QStringLiteral("the file is too short to be an upload file"));
    if (in_.read(4) != QByteArray(kMagic)) return fail(QStringLiteral("the file does not start with \"ALBM\""));
    return true;
  }

  std::optional<qint32> int32(const QString& what) {
    if (left() < 4) {
      fail(QStringLiteral("the file ends before ") + what);
      return std::nullopt;
    }
    const QByteArray b = in_.read(4);
    if (b.size() != 4) {
      fail(QStringLiteral("cannot read ") + what);
      return std::nullopt;
    }
    const auto u = [&](int i) { return static_cast<quint32>(static_cast<quint8>(b[i])); };
    // The value is little-endian. Example: bytes 01 02 00 00 give 513. FF FF FF FF gives -1, which
    // length() then refuses because it is below its least.
    return static_cast<qint32>(u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24));
  }

  // A length field, then the check that that many bytes are there.
  std::optional<qint64> length(const QString& what, qint64 least, qint64 most) {
    const auto n = int32(QStringLiteral("the length of ") + what);
    if (!n) return std::nullopt;
    // Negative values fail here because every caller passes a least of 0 or more.
    if (*n < least || *n > most) {
      fail(QStringLiteral("the length of %1 is out of bounds (%2)").arg(what).arg(*n));
      return std::nullopt;
    }
    // The check comes before any read, so a damaged length never leads to a large allocation.
    if (*n > left()) {
      fail(QStringLiteral("the length of %1 (%2) runs past the end of the file").arg(what).arg(*n));
      return std::nullopt;
    }
    return *n;
  }

  std::optional<QByteArray> bytes(const QString& what, qint64 most) {
    const auto n = length(what, 0, most);
    if (!n) return std::nullopt;
    QByteArray b = in_.read(*n);
    if (b.size() != *n) {
      fail(QStringLiteral("cannot read ") + what);
      return std::nullopt;
    }
    return b;
  }

  // A picture located, not loaded: its first two bytes are checked, the rest skipped.
  std::optional<UploadPart> picture(const QString& what, qint64 most) {
    const auto n = length(what, 2, most);
    if (!n) return std::nullopt;
    // The offset is taken before the two test bytes are read. The seek below then skips from there
    // to the picture's end. A least of 2 makes sure those two bytes lie inside the picture.
    const UploadPart part{in_.pos(), *n};
    if (!StartsLikeJpeg(in_.read(2))) {
      fail(what + QStringLiteral(" is not a JPEG picture"));
      return std::nullopt;
    }
    if (!in_.seek(part.offset + part.length)) {
      fail(QStringLiteral("cannot skip ") + what);
      return std::nullopt;
    }
    return part;
  }

  // Unlike picture(), this loads the whole picture into memory.
  std::optional<QByteArray> wholePicture(const QString& what, qint64 most) {
    const auto n = length(what, 2, most);
    if (!n) return std::nullopt;
    QByteArray b = in_.read(*n);
    if (b.size() != *n) {
      fail(QStringLiteral("cannot read ") + what);
      return std::nullopt;
    }
    if (!StartsLikeJpeg(b)) {
      fail(what + QStringLiteral(" is not a JPEG picture"));
      return std::nullopt;
    }
    return b;
  }

  bool atEnd() {
    // Any byte left after the last expected section is a fault.
    if (left() != 0) return fail(QStringLiteral("%1 bytes follow the last picture").arg(left()));
    return true;
  }

 private:
  QIODevice& in_;
  qint64 end_;
  QString error_;
};

template <typename T>
std::optional<T> failWith(QString* error, const QString& why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

bool StartsLikeJpeg(const QByteArray& bytes) {
  // 0xFF 0xD8 is the JPEG start-of-image marker. Shorter input never matches.
  return bytes.size() >= 2 && static_cast<quint8>(bytes[0]) == 0xFF && static_cast<quint8>(bytes[1]) == 0xD8;
}

std::optional<UploadPackageIndex> ReadUploadPackage(QIODevice& in, QString* error,
                                                    const UploadPackageLimits& limits) {
  // Sequential devices are refused: the reader needs the device size up front and seeks past
  // pictures.
  if (!in.isReadable() || in.isSequential()) {
    return failWith<UploadPackageIndex>(error, QStringLiteral("the upload file cannot be read"));
  }
  PackageReader r(in);
  UploadPackageIndex index;
  const auto fault = [&] { return failWith<UploadPackageIndex>(error, r.error()); };
  if (!r.magic()) return fault();
  auto info = r.bytes(QStringLiteral("the information"), limits.maxInfoBytes);
  if (!info) return fault();
  index.info = std::move(*info);
  // The upload file's cover is held to the smaller of the cover and picture limits. The cart
  // package uses only the cover limit.
  auto cover = r.wholePicture(QStringLiteral("the cover"), std::min(limits.maxCoverBytes, limits.maxPictureBytes));
  if (!cover) return fault();
  index.cover = std::move(*cover);
  const auto sample = r.picture(QStringLiteral("the sample picture"), limits.maxPictureBytes);
  if (!sample) return fault();
  index.sample = *sample;
  const auto count = r.int32(QStringLiteral("the spread count"));
  if (!count) return fault();
  // Each spread takes at least three length fields and three 2-byte pictures:
  // a count the rest of the file cannot hold is refused before any allocation.
  constexpr qint64 kLeastPerSpread = 3 * (4 + 2);
  // The product is computed in 64 bits, so it cannot overflow. Example: 10 spreads need at least
  // 10 × 36 = 360 bytes left. A count below 1 is refused as well.
  if (*count < 1 || *count > limits.maxSpreads || *count * kLeastPerSpread > r.left()) {
    r.fail(QStringLiteral("the spread count is out of bounds (%1)").arg(*count));
    return fault();
  }
  index.spreadCount = *count;
  // Previews come in pairs per spread, left before right.
  index.previews.reserve(static_cast<size_t>(*count) * 2);
  index.prints.reserve(static_cast<size_t>(*count));
  for (int i = 0; i < *count; ++i) {
    for (const char* side : {"left", "right"}) {
      const auto part = r.picture(QStringLiteral("the %1 preview of spread %2").arg(QLatin1String(side)).arg(i),
                                  limits.maxPictureBytes);
      if (!part) return fault();
      index.previews.push_back(*part);
    }
  }
  // The print pictures all follow the last preview; they are not interleaved with the previews.
  for (int i = 0; i < *count; ++i) {
    const auto part = r.picture(QStringLiteral("the print picture of spread %1").arg(i), limits.maxPictureBytes);
    if (!part) return fault();
    index.prints.push_back(*part);
  }
  // The file must end exactly after the last print picture.
  if (!r.atEnd()) return fault();
  return index;
}

std::optional<CartPackage> ReadCartPackage(const QByteArray& bytes, QString* error) {
  QBuffer buffer;
  buffer.setData(bytes);
  // An in-memory buffer gives PackageReader a device with a known size that it can seek in.
  buffer.open(QIODevice::ReadOnly);
  PackageReader r(buffer);
  // Default limits apply, since the caller cannot pass any.
  const UploadPackageLimits limits;
  const auto fault = [&] { return failWith<CartPackage>(error, r.error()); };
  if (!r.magic()) return fault();
  auto info = r.bytes(QStringLiteral("the information"), limits.maxInfoBytes);
  if (!info) return fault();
  auto cover = r.wholePicture(QStringLiteral("the cover"), limits.maxCoverBytes);
  if (!cover) return fault();
  // A cart package must end right after its cover.
  if (!r.atEnd()) return fault();
  return CartPackage{std::move(*info), std::move(*cover)};
}

std::optional<UploadInfoFields> ParseUploadInfo(const QByteArray& infoInCodePage) {
  // The information is stored in the code page. It is decoded, then re-encoded as UTF-8 and loaded
  // with that encoding stated explicitly.
  const QByteArray utf8 = platform::fromCodePage(infoInCodePage).toUtf8();
  pugi::xml_document doc;
  if (!doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()), pugi::parse_default,
                       pugi::encoding_utf8)) {
    return std::nullopt;
  }
  const pugi::xml_node root = doc.document_element();
  // Any other root element makes the whole document unusable.
  if (QLatin1String(root.name()) != QLatin1String("AlbumInfo")) return std::nullopt;
  // Only direct children of the root count, and their names must match exactly, letter case
  // included.
  const auto text = [&](const char* name) { return OwnText(root.child(name)); };
  const auto number = [&](const char* name) {
    bool ok = false;
    const int value = text(name).trimmed().toInt(&ok);
    // A missing or non-numeric value gives -1, which stays distinct from a real 0. Example: " 12 "
    // gives 12 after trimming, while "12a" gives -1.
    return ok ? value : -1;
  };
  UploadInfoFields fields;
  fields.user = text("UserID");
  fields.productId = text("AlbumProductID");
  fields.name = text("AlbumName");
  fields.md5 = text("ALbumMD5");
  fields.size = number("AlbumSize");
  fields.spreads = number("ALbumPageCount");
  return fields;
}

}  // namespace vtl::album
