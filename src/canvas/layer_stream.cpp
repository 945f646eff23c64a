/*
 * Turns a LayeredImage into one flat byte stream and back. The stream holds the signature, the
 * version, the background colour as a number, the layer records and then the drawing objects as
 * lists of key/value texts. Each layer record has its name, geometry, visibility, transparency and
 * a picture record: encoding, size and length-prefixed data. Encoder appends everything to one
 * buffer and reuses a layer's stored bytes while they still match its picture. Decoder reads the
 * same layout with a moving position and keeps each picture's bytes so a later encode can reuse
 * them. Both keep the message of the first failure, which the public functions hand out only on
 * failure.
 */
#include "canvas/layer_stream.h"

#include "canvas/layer_picture_codec.h"
#include "canvas/layer_stream_signature.h"
#include "platform/binary_file.h"
#include "platform/code_page.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vtl::canvas {
namespace {

using platform::appendInt32;
using platform::fromCodePage;
using platform::int32FromBytes;
using platform::toCodePage;

// Every length is written as an int32, so the whole stream and each text or picture must stay
// within this.
constexpr qsizetype kMaxStreamSize = std::numeric_limits<std::int32_t>::max();
// Smallest records, for checking a count against the bytes left before
// anything is reserved: a layer with empty name and no picture, an object
// without properties, a property with a one-byte key and an empty value.
constexpr qsizetype kMinLayerRecord = 11 * 4;
constexpr qsizetype kMinObjectRecord = 4;
constexpr qsizetype kMinProperty = 2 * 4 + 1;
// Neither of our encoders gets near 1024 pixels per stored byte (a flat JPEG
// needs about one byte per 64 pixels, a PNG one per 258), so a claim above it
// is a damaged stream that would otherwise make us allocate for nothing.
constexpr qint64 kMaxPixelsPerByte = 1024;

// Red goes in the low byte and blue in the high byte, e.g. (255, 128, 0) gives 255 + 32768 =
// 33023; Decoder::run undoes this with shifts and masks.
std::int32_t colorNumber(QColor c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }

// --- encoding ---

bool appendText(QByteArray& out, const QString& text) {
  // A text too long for its int32 length is refused before anything is appended, so `out` is left
  // unchanged.
  const QByteArray bytes = toCodePage(text);
  if (bytes.size() > kMaxStreamSize) return false;
  appendInt32(out, static_cast<std::int32_t>(bytes.size()));
  out.append(bytes);
  return true;
}

// Writes `value` over four bytes already in `out` with appendInt32's byte order; `at` must leave
// four bytes after it.
void patchInt32(QByteArray& out, qsizetype at, std::int32_t value) {
  QByteArray bytes;
  appendInt32(bytes, value);
  std::copy(bytes.cbegin(), bytes.cend(), out.begin() + at);
}

class Encoder {
 public:
  explicit Encoder(int jpegQuality) : m_quality(std::clamp(jpegQuality, 1, 100)) {}

  // Fields are written in exactly the order Decoder::run reads them. On any failure the result is
  // empty, which a good stream never is because it starts with the signature.
  QByteArray run(const LayeredImage& image) {
    m_out.append(layerStreamSignature());
    appendInt32(m_out, kLayerStreamVersion);
    appendInt32(m_out, colorNumber(image.backgroundColor()));
    appendInt32(m_out, image.layerCount());
    for (int i = 0; i < image.layerCount(); ++i) {
      if (!appendLayer(i, image.layer(i))) return {};
    }
    appendInt32(m_out, image.objectCount());
    for (const DrawingObject& object : image.objects()) {
      appendInt32(m_out, static_cast<std::int32_t>(object.properties().size()));
      for (const auto& [key, value] : object.properties()) {
        if (!appendText(m_out, key) || !appendText(m_out, value)) {
          return fail(QStringLiteral("text too long"));
        }
      }
    }
    if (m_out.size() > kMaxStreamSize) return fail(QStringLiteral("stream longer than 2 GB"));
    return m_out;
  }

  QString error() const { return m_error; }

 private:
  bool appendLayer(int index, const Layer& layer) {
    if (!appendText(m_out, layer.name)) return failed(index, QStringLiteral("name too long"));
    appendInt32(m_out, layer.left);
    appendInt32(m_out, layer.top);
    // The decoder rejects negative sizes and transparency outside 0..255, so these are clamped to
    // what it accepts.
    appendInt32(m_out, std::max(layer.width, 0));
    appendInt32(m_out, std::max(layer.height, 0));
    appendInt32(m_out, layer.visible ? 1 : 0);
    appendInt32(m_out, std::clamp(layer.transparency, 0, 255));

    const QImage& picture = layer.picture;
    if (picture.isNull()) {
      // An absent picture is written as four zero words, and the decoder then demands zero size
      // and empty data.
      for (int i = 0; i < 4; ++i) appendInt32(m_out, 0);  // encoding, size, data length
      return true;
    }
    // Bytes kept from decoding are copied verbatim while they still belong to this picture, which
    // saves encoding again and avoids a second lossy JPEG pass.
    if (layer.stored.matches(picture)) {
      appendPictureHead(layer.stored.encoding, picture);
      appendInt32(m_out, static_cast<std::int32_t>(layer.stored.data.size()));
      m_out.append(layer.stored.data);
      return true;
    }
    if (!isAllowedPictureSize(picture.width(), picture.height())) {
      return failed(index, QStringLiteral("picture %1 x %2 is larger than a layer may hold")
                               .arg(picture.width())
                               .arg(picture.height()));
    }
    const PreparedPicture prepared = preparePicture(picture);
    appendPictureHead(prepared.encoding, picture);
    // The length is not known until the encoder has run, so a zero is written here and patched
    // afterwards.
    const qsizetype lengthAt = m_out.size();
    appendInt32(m_out, 0);
    // Neither encoder leaves partial output on failure: appendPng truncates back, and JpegCodec
    // appends only after a successful compress.
    const bool encoded = prepared.encoding == PictureEncoding::Png
                             ? appendPng(m_out, prepared.image)
                             : m_jpeg.append(m_out, prepared.image, m_quality);
    if (!encoded) {
      return failed(index, QStringLiteral("the %1 encoder failed")
                               .arg(QLatin1String(pictureEncodingName(prepared.encoding))));
    }
    // The data length counts the bytes after the placeholder, e.g. lengthAt 100 and a final size
    // of 1104 give 1104 - 100 - 4 = 1000.
    const qsizetype length = m_out.size() - lengthAt - 4;
    if (length > kMaxStreamSize) return failed(index, QStringLiteral("picture too large"));
    patchInt32(m_out, lengthAt, static_cast<std::int32_t>(length));
    return true;
  }

  void appendPictureHead(PictureEncoding encoding, const QImage& picture) {
    appendInt32(m_out, static_cast<std::int32_t>(encoding));
    appendInt32(m_out, picture.width());
    appendInt32(m_out, picture.height());
  }

  // failed serves appendLayer and prefixes the layer index. fail serves run and returns the empty
  // array run hands back.
  bool failed(int index, const QString& what) {
    m_error = QStringLiteral("layer %1: %2").arg(index).arg(what);
    return false;
  }
  QByteArray fail(const QString& what) {
    m_error = what;
    return {};
  }

  QByteArray m_out;
  QString m_error;
  JpegCodec m_jpeg;
  int m_quality;
};

// --- decoding ---

// Reads the stream front to back; every length is checked against what is
// left before anything is read or allocated.
class Decoder {
 public:
  // Only a reference is kept, so `stream` must outlive the decoder; every view it makes points
  // into it.
  explicit Decoder(const QByteArray& stream) : m_data(stream) {}

  std::optional<LayeredImage> run() {
    if (m_data.size() < kLayerStreamSignatureSize || !m_data.startsWith(layerStreamSignature())) {
      return fail(QStringLiteral("not a layered-image stream (wrong signature)"));
    }
    m_pos = kLayerStreamSignatureSize;
    std::int32_t version = 0;
    if (!int32(version)) return std::nullopt;
    if (version > kLayerStreamVersion) {
      return fail(QStringLiteral("layered-image stream version %1 is newer than this program "
                                 "reads (up to %2)")
                      .arg(version)
                      .arg(kLayerStreamVersion));
    }
    // Both newer and non-positive versions are refused, so only versions 1 up to
    // kLayerStreamVersion are read.
    if (version < 1) return fail(QStringLiteral("invalid stream version %1").arg(version));

    std::int32_t color = 0;
    if (!int32(color)) return std::nullopt;
    if (color < 0 || color > 0xffffff) return fail(QStringLiteral("invalid background colour"));

    LayeredImage image;
    // Set before any layer arrives, so nothing is filled: the stored
    // background picture is the one that counts.
    image.setBackgroundColor(QColor(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff));

    std::int32_t layerCount = 0;
    if (!count(layerCount, kMinLayerRecord, "layer")) return std::nullopt;
    // Layer 0 is the background and must exist. It replaces the fresh image's own layer 0, and
    // later layers are added after it.
    if (layerCount < 1) return fail(QStringLiteral("no background layer"));
    for (int i = 0; i < layerCount; ++i) {
      Layer layer;
      if (!readLayer(layer)) {
        // The reader's message gets the layer index in front, matching the encoder's wording.
        m_error = QStringLiteral("layer %1: %2").arg(i).arg(m_error);
        return std::nullopt;
      }
      if (i == 0) {
        image.layer(0) = std::move(layer);
      } else {
        image.addLayer(std::move(layer));
      }
    }

    std::int32_t objectCount = 0;
    if (!count(objectCount, kMinObjectRecord, "object")) return std::nullopt;
    for (int i = 0; i < objectCount; ++i) {
      std::int32_t propertyCount = 0;
      // Each object's property count is checked against the bytes left at that point, before its
      // list is reserved.
      if (!count(propertyCount, kMinProperty, "property")) return std::nullopt;
      QList<DrawingObject::Property> properties;
      properties.reserve(propertyCount);
      for (int p = 0; p < propertyCount; ++p) {
        QString key, value;
        if (!text(key) || !text(value)) return std::nullopt;
        properties.append({std::move(key), std::move(value)});
      }
      // fromProperties gives nothing back for the cases in the message below, and the whole decode
      // then fails.
      auto object = DrawingObject::fromProperties(std::move(properties));
      if (!object) return fail(QStringLiteral("object %1: empty or repeated key").arg(i));
      image.addObject(std::move(*object));
    }
    // Bytes left after the last object make the stream invalid instead of being ignored.
    if (m_pos != m_data.size()) {
      return fail(QStringLiteral("%1 bytes after the end of the stream").arg(left()));
    }
    return image;
  }

  QString error() const { return m_error; }

 private:
  qsizetype left() const { return m_data.size() - m_pos; }

  std::nullopt_t fail(const QString& what) {
    m_error = what;
    return std::nullopt;
  }
  // The message records the current position, so callers move m_pos back first when it should name
  // the start of the bad field.
  bool failAt(const QString& what) {
    m_error = QStringLiteral("%1 at byte %2").arg(what).arg(m_pos);
    return false;
  }

  bool int32(std::int32_t& value) {
    if (left() < 4) return failAt(QStringLiteral("stream ends early"));
    value = int32FromBytes(m_data.constData() + m_pos);
    m_pos += 4;
    return true;
  }

  // A count of records of at least `minRecord` bytes each that must fit in
  // what is left.
  bool count(std::int32_t& value, qsizetype minRecord, const char* what) {
    if (!int32(value)) return false;
    // A count must fit in what is left, e.g. 100 bytes left with 44-byte layer records allow at
    // most 2 layers, so 3 is refused before any allocation.
    if (value < 0 || value > left() / minRecord) {
      m_pos -= 4;
      return failAt(QStringLiteral("impossible %1 count %2").arg(QLatin1String(what)).arg(value));
    }
    return true;
  }

  // A length-prefixed run of bytes, as a view into the stream.
  bool bytes(QByteArrayView& view) {
    std::int32_t length = 0;
    if (!int32(length)) return false;
    // A negative length, or one past the end, is refused, and m_pos goes back to the length field
    // for the message.
    if (length < 0 || length > left()) {
      m_pos -= 4;
      return failAt(QStringLiteral("impossible length %1").arg(length));
    }
    // The view is not a copy, so it stays valid only as long as m_data does.
    view = QByteArrayView(m_data.constData() + m_pos, length);
    m_pos += length;
    return true;
  }

  bool text(QString& value) {
    QByteArrayView view;
    if (!bytes(view)) return false;
    // fromRawData wraps the bytes without copying them; fromCodePage then builds the QString.
    value = fromCodePage(QByteArray::fromRawData(view.data(), view.size()));
    return true;
  }

  bool readLayer(Layer& layer) {
    std::int32_t visible = 0;
    if (!text(layer.name) || !int32(layer.left) || !int32(layer.top) || !int32(layer.width) ||
        !int32(layer.height) || !int32(visible) || !int32(layer.transparency)) {
      return false;
    }
    if (layer.width < 0 || layer.height < 0) return failAt(QStringLiteral("negative layer size"));
    if (visible != 0 && visible != 1) return failAt(QStringLiteral("invalid visibility"));
    if (layer.transparency < 0 || layer.transparency > 255) {
      return failAt(QStringLiteral("invalid transparency"));
    }
    layer.visible = visible == 1;

    std::int32_t encoding = 0, pictureWidth = 0, pictureHeight = 0;
    QByteArrayView data;
    if (!int32(encoding) || !int32(pictureWidth) || !int32(pictureHeight) || !bytes(data)) {
      return false;
    }
    if (encoding == static_cast<int>(PictureEncoding::None)) {
      // A picture without encoding must have zero size and no data, as the encoder writes it.
      if (pictureWidth != 0 || pictureHeight != 0 || !data.isEmpty()) {
        return failAt(QStringLiteral("data for an empty picture"));
      }
      return true;
    }
    if (encoding != static_cast<int>(PictureEncoding::Jpeg) &&
        encoding != static_cast<int>(PictureEncoding::Png)) {
      return failAt(QStringLiteral("unknown picture encoding %1").arg(encoding));
    }
    // The claimed size must be plausible for the data, e.g. 1000 bytes allow at most 1,024,000
    // pixels. A 2000 x 2000 claim is refused before the decoders allocate 4,000,000 pixels.
    if (!isAllowedPictureSize(pictureWidth, pictureHeight) ||
        qint64(pictureWidth) * pictureHeight > kMaxPixelsPerByte * data.size()) {
      return failAt(QStringLiteral("implausible picture size %1 x %2 for %3 bytes")
                        .arg(pictureWidth)
                        .arg(pictureHeight)
                        .arg(data.size()));
    }
    const QSize size(pictureWidth, pictureHeight);
    const auto pictureEncoding = static_cast<PictureEncoding>(encoding);
    // Both decoders return a null picture unless the data decodes to exactly `size`.
    layer.picture = pictureEncoding == PictureEncoding::Jpeg ? m_jpeg.decode(data, size)
                                                             : decodePng(data, size);
    if (layer.picture.isNull()) {
      return failAt(QStringLiteral("damaged %1 picture")
                        .arg(QLatin1String(pictureEncodingName(pictureEncoding))));
    }
    // The decoded picture's cache key is stored with a copy of its bytes, so Encoder reuses them
    // as long as the picture is not replaced.
    layer.stored = {layer.picture.cacheKey(), pictureEncoding, data.toByteArray()};
    return true;
  }

  const QByteArray& m_data;
  qsizetype m_pos = 0;
  QString m_error;
  // One codec serves every layer of the stream.
  JpegCodec m_jpeg;
};

}  // namespace

// Gives the encoding the next encode would use: the stored one while it matches, otherwise
// preparePicture's choice of PNG when any pixel is not fully opaque and JPEG otherwise.
PictureEncoding streamEncoding(const Layer& layer) {
  if (layer.stored.matches(layer.picture)) return layer.stored.encoding;
  return preparePicture(layer.picture).encoding;
}

// `error` may be null, and it is written only when the stream comes back empty.
QByteArray encodeLayerStream(const LayeredImage& image, int jpegQuality, QString* error) {
  Encoder encoder(jpegQuality);
  QByteArray stream = encoder.run(image);
  if (stream.isEmpty() && error) *error = encoder.error();
  return stream;
}

// As with encoding, `error` may be null and is set only when no image results.
std::optional<LayeredImage> decodeLayerStream(const QByteArray& stream, QString* error) {
  Decoder decoder(stream);
  std::optional<LayeredImage> image = decoder.run();
  if (!image && error) *error = decoder.error();
  return image;
}

}  // namespace vtl::canvas
