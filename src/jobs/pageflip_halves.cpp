#include "jobs/pageflip_halves.h"

#include "canvas/layer_picture_codec.h"

#include <turbojpeg.h>

namespace vtl::jobs {

namespace {

// One TurboJPEG transformer per thread: the halves are cut on the pixel pool.
class Transformer {
 public:
  Transformer() : m_handle(tjInitTransform()) {}
  ~Transformer() {
    if (m_handle) tjDestroy(m_handle);
  }
  Transformer(const Transformer&) = delete;
  Transformer& operator=(const Transformer&) = delete;

  struct Header {
    int width = 0, height = 0, subsampling = -1, colorspace = -1;
  };
  std::optional<Header> header(const QByteArray& jpeg) {
    Header h;
    if (!m_handle ||
        tjDecompressHeader3(m_handle, bytes(jpeg), size(jpeg), &h.width, &h.height,
                            &h.subsampling, &h.colorspace) != 0) {
      return std::nullopt;
    }
    return h;
  }

  // The columns from x (an iMCU boundary) to x + width, every row, as a
  // JPEG of their own, without decoding: the coefficients are copied.
  std::optional<QByteArray> crop(const QByteArray& jpeg, int x, int width, int height) {
    tjtransform transform{};
    transform.r = tjregion{x, 0, width, height};
    transform.op = TJXOP_NONE;
    transform.options = TJXOPT_CROP;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // Damaged entropy data ends the copy instead of giving a guessed picture.
    const int rc = tjTransform(m_handle, bytes(jpeg), size(jpeg), 1, &out, &outSize, &transform,
                               TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS);
    std::optional<QByteArray> result;
    if (rc == 0 && out) {
      result = QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(outSize));
    }
    tjFree(out);
    return result;
  }

 private:
  static const unsigned char* bytes(const QByteArray& a) {
    return reinterpret_cast<const unsigned char*>(a.constData());
  }
  static unsigned long size(const QByteArray& a) { return static_cast<unsigned long>(a.size()); }
  tjhandle m_handle;
};

Transformer& transformer() {
  thread_local Transformer t;
  return t;
}

canvas::JpegCodec& codec() {
  thread_local canvas::JpegCodec c;
  return c;
}

// Columns [from, from + width) of `jpeg` (full size `full`), encoded anew.
// Only the iMCU columns from the boundary at or before `from` are decoded.
std::optional<QByteArray> reencodedColumns(const QByteArray& jpeg, QSize full, int mcuWidth,
                                           int from, int width) {
  const int boundary = from / mcuWidth * mcuWidth;
  QByteArray part = jpeg;
  QSize partSize = full;
  if (boundary > 0) {
    auto cropped = transformer().crop(jpeg, boundary, full.width() - boundary, full.height());
    if (!cropped) return std::nullopt;
    part = std::move(*cropped);
    partSize = QSize(full.width() - boundary, full.height());
  }
  const QImage decoded = codec().decode(part, partSize);
  if (decoded.isNull()) return std::nullopt;
  const QImage columns = decoded.copy(from - boundary, 0, width, full.height());
  QByteArray out;
  if (!codec().append(out, columns, kPageflipJpegQuality)) return std::nullopt;
  return out;
}

}  // namespace

std::optional<SpreadHalves> SplitSpreadPreview(const QByteArray& jpeg) {
  const auto header = transformer().header(jpeg);
  if (!header || header->width < 2 || header->height < 1) return std::nullopt;
  const QSize full(header->width, header->height);
  const int half = full.width() / 2;
  const int rightStart = RightHalfStart(full.width());
  const bool knownLayout = header->subsampling >= 0 && header->subsampling < TJ_NUMSAMP;
  const int mcuWidth = knownLayout ? tjMCUWidth[header->subsampling] : 0;

  SpreadHalves halves;
  halves.size = QSize(half, full.height());
  if (knownLayout) {
    if (auto left = transformer().crop(jpeg, 0, half, full.height())) {
      halves.left = std::move(*left);
      halves.leftLossless = true;
    }
    if (rightStart % mcuWidth == 0) {
      if (auto right = transformer().crop(jpeg, rightStart, half, full.height())) {
        halves.right = std::move(*right);
        halves.rightLossless = true;
      }
    } else if (auto right = reencodedColumns(jpeg, full, mcuWidth, rightStart, half)) {
      halves.right = std::move(*right);
    }
    if (halves.left.isEmpty() || halves.right.isEmpty()) return std::nullopt;
    return halves;
  }
  // A layout TurboJPEG cannot transform: decode once, encode both halves.
  const QImage decoded = codec().decode(jpeg, full);
  if (decoded.isNull()) return std::nullopt;
  if (!codec().append(halves.left, decoded.copy(0, 0, half, full.height()),
                      kPageflipJpegQuality) ||
      !codec().append(halves.right, decoded.copy(rightStart, 0, half, full.height()),
                      kPageflipJpegQuality)) {
    return std::nullopt;
  }
  return halves;
}

QByteArray BlankPagePicture(QSize size) {
  if (size.isEmpty()) return {};
  QImage white(size, QImage::Format_RGB32);
  white.fill(Qt::white);
  QByteArray out;
  if (!codec().append(out, white, kPageflipJpegQuality)) return {};
  return out;
}

}  // namespace vtl::jobs
