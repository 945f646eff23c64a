#include "jobs/pageflip_halves.h"

#include "canvas/layer_picture_codec.h"

#include <turbojpeg.h>

#include <utility>
#include <vector>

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

  // Column ranges (x on an iMCU boundary, width) of every row, each as a
  // JPEG of its own, without decoding: the coefficients are read once and
  // copied. Nothing when the data is damaged.
  std::optional<std::vector<QByteArray>> crop(const QByteArray& jpeg,
                                              const std::vector<std::pair<int, int>>& columns,
                                              int height) {
    const int n = static_cast<int>(columns.size());
    std::vector<tjtransform> transforms(n);
    for (int i = 0; i < n; ++i) {
      transforms[i].r = tjregion{columns[i].first, 0, columns[i].second, height};
      transforms[i].op = TJXOP_NONE;
      transforms[i].options = TJXOPT_CROP;
    }
    std::vector<unsigned char*> out(n, nullptr);  // TurboJPEG allocates each
    std::vector<unsigned long> outSize(n, 0);
    // Damaged entropy data ends the copy instead of giving a guessed picture.
    const int rc = tjTransform(m_handle, bytes(jpeg), size(jpeg), n, out.data(), outSize.data(),
                               transforms.data(), TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS);
    std::optional<std::vector<QByteArray>> result;
    if (rc == 0) {
      result.emplace();
      for (int i = 0; i < n; ++i) {
        if (!out[i]) {
          result.reset();
          break;
        }
        result->emplace_back(reinterpret_cast<const char*>(out[i]),
                             static_cast<qsizetype>(outSize[i]));
      }
    }
    for (unsigned char* buffer : out) tjFree(buffer);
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

// Columns [from, from + width) of the picture encoded anew, from `part`, its
// lossless crop from the boundary `boundary` (<= from) to its right edge.
std::optional<QByteArray> reencodedColumns(const QByteArray& part, QSize partSize, int boundary,
                                           int from, int width) {
  const QImage decoded = codec().decode(part, partSize);
  if (decoded.isNull()) return std::nullopt;
  const QImage columns = decoded.copy(from - boundary, 0, width, partSize.height());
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
    // One read of the coefficients gives the left page and either the right
    // page or, off the boundary, the columns from the boundary before it.
    const int boundary = rightStart / mcuWidth * mcuWidth;
    halves.leftLossless = true;
    halves.rightLossless = boundary == rightStart;
    const int rightCropWidth = halves.rightLossless ? half : full.width() - boundary;
    auto crops = transformer().crop(jpeg, {{0, half}, {boundary, rightCropWidth}}, full.height());
    if (!crops) return std::nullopt;
    halves.left = std::move((*crops)[0]);
    if (halves.rightLossless) {
      halves.right = std::move((*crops)[1]);
    } else if (auto right = reencodedColumns((*crops)[1], QSize(rightCropWidth, full.height()),
                                             boundary, rightStart, half)) {
      halves.right = std::move(*right);
    } else {
      return std::nullopt;
    }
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
