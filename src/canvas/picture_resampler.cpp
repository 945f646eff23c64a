#include "canvas/picture_resampler.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define VTL_RESAMPLER_SSE2 1
#endif

// Fixed point: weights carry 14 fractional bits (they sum to 1 << 14); a
// horizontally filtered channel carries 7 (8.7, at most 255 << 7, so that a
// pair of them times a pair of weights fits the signed 16 x 16 -> 32-bit
// multiply-add); the vertical sum carries 21 and is rounded back to 8 bits.
// A uniform picture comes back exactly, and so does every 0xff alpha.

namespace vtl::canvas {
namespace {

constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;
constexpr int kRowBits = 7;
constexpr int kSumBits = kWeightBits + kRowBits;

using Axis = PictureResampler::Axis;

// Weights of output pixels [begin, end) of an axis scaled from `source` to
// `scaled` pixels.
Axis makeAxis(int source, int scaled, int begin, int end) {
  Axis axis;
  const int n = std::max(0, end - begin);
  axis.first.reserve(n);
  axis.count.reserve(n);
  axis.offset.reserve(n);
  std::vector<std::pair<int, int>> taps;
  for (int j = begin; j < end; ++j) {
    taps.clear();
    if (scaled == source) {
      taps.emplace_back(j, kWeightOne);
    } else if (scaled < source) {
      // Reduction: output pixel j covers source [j * source / scaled,
      // (j + 1) * source / scaled); positions below are in 1/scaled pixels.
      // Each source pixel weighs the part of that span it covers; the
      // cumulative rounding makes the weights sum to exactly one.
      const qint64 lo = qint64(j) * source;
      const qint64 hi = qint64(j + 1) * source;
      const auto cumulative = [&](qint64 x) {
        return static_cast<int>(((x - lo) * kWeightOne * 2 + source) / (2 * qint64(source)));
      };
      const int k0 = static_cast<int>(lo / scaled);
      const int k1 = static_cast<int>((hi + scaled - 1) / scaled);
      for (int k = k0; k < k1 && k < source; ++k) {
        const qint64 a = std::max(qint64(k) * scaled, lo);
        const qint64 b = std::min(qint64(k + 1) * scaled, hi);
        const int weight = cumulative(b) - cumulative(a);
        if (weight > 0) taps.emplace_back(k, weight);
      }
    } else {
      // Enlargement: bilinear between the two source pixels around the
      // centre of output pixel j, (2j + 1) * source / (2 * scaled) - 1/2.
      const qint64 numerator = qint64(2 * j + 1) * source - scaled;
      const qint64 denominator = 2 * qint64(scaled);
      const qint64 k0 = numerator <= 0 ? 0 : numerator / denominator;
      if (numerator <= 0) {
        taps.emplace_back(0, kWeightOne);
      } else if (k0 >= source - 1) {
        taps.emplace_back(source - 1, kWeightOne);
      } else {
        const qint64 fraction = numerator - k0 * denominator;
        const int w1 = static_cast<int>((fraction * kWeightOne * 2 + denominator) / (2 * denominator));
        if (w1 < kWeightOne) taps.emplace_back(static_cast<int>(k0), kWeightOne - w1);
        if (w1 > 0) taps.emplace_back(static_cast<int>(k0) + 1, w1);
      }
    }
    axis.first.push_back(taps.front().first);
    axis.count.push_back(static_cast<int>(taps.size()));
    axis.offset.push_back(static_cast<int>(axis.weights.size()));
    for (const auto& tap : taps) axis.weights.push_back(static_cast<int16_t>(tap.second));
    axis.maxCount = std::max(axis.maxCount, static_cast<int>(taps.size()));
  }
  return axis;
}

// Rows are filtered vertically first, then the one resulting row
// horizontally: a reduction reads each source pixel once in the cheap
// vertical pass (whole 4-pixel blocks at a time) and the horizontal pass
// runs once per output row, not once per source row.

// Sums `count` source rows (8-bit channels, `pixels` pixels from each
// pointer) with their weights into 8.7 fixed-point channels.
void verticalPass(const uchar* const* rows, const int16_t* weights, int count, int pixels,
                  int16_t* out) {
  int x = 0;
#if VTL_RESAMPLER_SSE2
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi32(1 << (kWeightBits - kRowBits - 1));
  const auto pairWeights = [&](int k) {
    return _mm_set1_epi32(static_cast<int>(uint32_t(uint16_t(weights[k])) |
                                           (uint32_t(uint16_t(weights[k + 1])) << 16)));
  };
  for (; x + 4 <= pixels; x += 4) {
    __m128i s0 = zero, s1 = zero, s2 = zero, s3 = zero;
    const auto add = [&](__m128i a, __m128i b, __m128i w) {
      // Bytes of the two rows interleaved, widened: (a, b) channel pairs
      // times (wa, wb), one 32-bit sum per channel.
      const __m128i low = _mm_unpacklo_epi8(a, b);
      const __m128i high = _mm_unpackhi_epi8(a, b);
      s0 = _mm_add_epi32(s0, _mm_madd_epi16(_mm_unpacklo_epi8(low, zero), w));
      s1 = _mm_add_epi32(s1, _mm_madd_epi16(_mm_unpackhi_epi8(low, zero), w));
      s2 = _mm_add_epi32(s2, _mm_madd_epi16(_mm_unpacklo_epi8(high, zero), w));
      s3 = _mm_add_epi32(s3, _mm_madd_epi16(_mm_unpackhi_epi8(high, zero), w));
    };
    int k = 0;
    for (; k + 1 < count; k += 2) {
      add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + 4 * x)),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k + 1] + 4 * x)), pairWeights(k));
    }
    if (k < count) {
      add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + 4 * x)), zero,
          _mm_set1_epi32(uint16_t(weights[k])));
    }
    const auto finish = [&](__m128i s) {
      return _mm_srli_epi32(_mm_add_epi32(s, half), kWeightBits - kRowBits);
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_packs_epi32(finish(s0), finish(s1)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x + 8),
                     _mm_packs_epi32(finish(s2), finish(s3)));
  }
#endif
  for (; x < pixels; ++x) {
    uint32_t sum[4] = {0, 0, 0, 0};
    for (int k = 0; k < count; ++k) {
      const uchar* p = rows[k] + 4 * x;
      const uint32_t w = uint16_t(weights[k]);
      for (int c = 0; c < 4; ++c) sum[c] += p[c] * w;
    }
    for (int c = 0; c < 4; ++c) {
      out[4 * x + c] = static_cast<int16_t>(
          (sum[c] + (1u << (kWeightBits - kRowBits - 1))) >> (kWeightBits - kRowBits));
    }
  }
}

// Filters one vertically summed row horizontally into 8-bit output pixels.
// Every output pixel takes the same number of tap pairs (`Pairs`, or `pairs`
// when 0), padded with zero weights, so the loop has no branches; the row
// carries zero pixels past its end for the padding to read.
template <int Pairs>
void horizontalPass(const int16_t* row, const std::vector<int>& first, int pairs,
                    const uint32_t* weights, uchar* target) {
  const size_t n = first.size();
  if constexpr (Pairs > 0) pairs = Pairs;
#if VTL_RESAMPLER_SSE2
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi32(1 << (kSumBits - 1));
  const auto pixel = [&](size_t j) {
    const int16_t* p = row + 4 * first[j];
    const uint32_t* w = weights + j * pairs;
    __m128i sum = zero;
    for (int m = 0; m < pairs; ++m) {
      // Pixels 2m and 2m + 1 as channel pairs, times their two weights.
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8 * m));
      sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpacklo_epi16(v, _mm_srli_si128(v, 8)),
                                              _mm_set1_epi32(static_cast<int>(w[m]))));
    }
    return _mm_srli_epi32(_mm_add_epi32(sum, half), kSumBits);
  };
  size_t j = 0;
  for (; j + 1 < n; j += 2) {
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(pixel(j), pixel(j + 1)), zero);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(target + 4 * j), bytes);
  }
  if (j < n) {
    const int last = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(pixel(j), zero), zero));
    std::memcpy(target + 4 * j, &last, 4);
  }
#else
  for (size_t j = 0; j < n; ++j) {
    const int16_t* p = row + 4 * first[j];
    const uint32_t* w = weights + j * pairs;
    uint32_t sum[4] = {0, 0, 0, 0};
    for (int k = 0; k < 2 * pairs; ++k) {
      const uint32_t weight = (k & 1) ? w[k / 2] >> 16 : w[k / 2] & 0xffff;
      for (int c = 0; c < 4; ++c) sum[c] += uint32_t(uint16_t(p[4 * k + c])) * weight;
    }
    for (int c = 0; c < 4; ++c) {
      target[4 * j + c] =
          static_cast<uchar>(std::min<uint32_t>(255, (sum[c] + (1u << (kSumBits - 1))) >> kSumBits));
    }
  }
#endif
}

}  // namespace

PictureResampler::PictureResampler(const QImage& source, QSize scaledSize, QRect part)
    : m_source(source) {
  if (m_source.isNull() || scaledSize.isEmpty()) return;
  if (m_source.format() != QImage::Format_RGB32 &&
      m_source.format() != QImage::Format_ARGB32_Premultiplied) {
    m_source.convertTo(m_source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                  : QImage::Format_RGB32);
  }
  const QRect whole(QPoint(0, 0), scaledSize);
  m_part = part.isNull() ? whole : part.intersected(whole);
  if (m_part.isEmpty()) {
    m_part = QRect();
    return;
  }
  m_horizontal = makeAxis(m_source.width(), scaledSize.width(), m_part.left(), m_part.right() + 1);
  m_vertical = makeAxis(m_source.height(), scaledSize.height(), m_part.top(), m_part.bottom() + 1);
  // Only the source columns under the part are summed; the horizontal taps
  // count from the first of them.
  m_columnBegin = m_horizontal.first.front();
  int columnEnd = m_columnBegin;
  for (size_t j = 0; j < m_horizontal.first.size(); ++j) {
    columnEnd = std::max(columnEnd, m_horizontal.first[j] + m_horizontal.count[j]);
    m_horizontal.first[j] -= m_columnBegin;
  }
  m_columns = columnEnd - m_columnBegin;
  // Horizontal weights as pairs, each output pixel padded to the same count.
  m_pairs = (m_horizontal.maxCount + 1) / 2;
  m_pairWeights.assign(m_horizontal.first.size() * m_pairs, 0);
  for (size_t j = 0; j < m_horizontal.first.size(); ++j) {
    for (int k = 0; k < m_horizontal.count[j]; ++k) {
      const uint32_t weight = uint16_t(m_horizontal.weights[m_horizontal.offset[j] + k]);
      m_pairWeights[j * m_pairs + k / 2] |= (k & 1) ? weight << 16 : weight;
    }
  }
  // Zero pixels past the end for the padded taps (and the vector loads).
  m_summed.assign((size_t(m_columns) + 2 * m_pairs + 2) * 4, 0);
  m_rows.assign(std::max(1, m_vertical.maxCount), nullptr);
}

int PictureResampler::readRows(uchar* target, qsizetype bytesPerLine, int count) {
  const int rows = std::max(0, std::min(count, rowsLeft()));
  for (int r = 0; r < rows; ++r, ++m_nextRow) {
    const int first = m_vertical.first[m_nextRow];
    const int taps = m_vertical.count[m_nextRow];
    for (int k = 0; k < taps; ++k) m_rows[k] = m_source.constScanLine(first + k) + 4 * m_columnBegin;
    verticalPass(m_rows.data(), m_vertical.weights.data() + m_vertical.offset[m_nextRow], taps,
                 m_columns, m_summed.data());
    uchar* out = target + r * bytesPerLine;
    switch (m_pairs) {
      case 1:
        horizontalPass<1>(m_summed.data(), m_horizontal.first, 1, m_pairWeights.data(), out);
        break;
      case 2:
        horizontalPass<2>(m_summed.data(), m_horizontal.first, 2, m_pairWeights.data(), out);
        break;
      default:
        horizontalPass<0>(m_summed.data(), m_horizontal.first, m_pairs, m_pairWeights.data(), out);
    }
  }
  return rows;
}

QImage resamplePicture(const QImage& source, QSize scaledSize, QRect part) {
  PictureResampler resampler(source, scaledSize, part);
  if (resampler.part().isEmpty()) return {};
  QImage result(resampler.part().size(), source.hasAlphaChannel()
                                             ? QImage::Format_ARGB32_Premultiplied
                                             : QImage::Format_RGB32);
  if (result.isNull()) return {};
  resampler.readRows(result.bits(), result.bytesPerLine(), result.height());
  return result;
}

}  // namespace vtl::canvas
