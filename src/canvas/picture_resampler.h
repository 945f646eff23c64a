#pragma once
// Scaling of 32-bit pictures for the compositor. Where a side is reduced each
// output pixel is the area average of the source pixels it covers (a box
// filter with exact fractional edge weights), so fine detail turns into its
// mean instead of aliasing; where a side is enlarged, bilinear interpolation.
//
// Any rectangle of the scaled picture can be produced on its own, with
// exactly the pixels the whole scaled picture has there: a partial redraw or
// a tile meets its neighbours without a seam. Rows come out in order, a strip
// at a time, so a caller needs no buffer of the whole scaled picture; only the
// source pixels under the rectangle are read.
#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

namespace vtl::canvas {

class PictureResampler {
 public:
  // `source` must be Format_RGB32 or Format_ARGB32_Premultiplied (the four
  // channels are averaged alike, so premultiplied alpha stays valid and the
  // 0xff of RGB32 stays 0xff). `scaledSize` is the size of the whole scaled
  // picture and `part` the rectangle of it to produce (clipped to it).
  PictureResampler(const QImage& source, QSize scaledSize, QRect part);

  // The rectangle that is produced (empty when there is nothing to do).
  QRect part() const { return m_part; }
  // Rows of the part not yet produced.
  int rowsLeft() const { return m_part.height() - m_nextRow; }
  // Writes the next rows of the part (at most `count`) into `target`, rows of
  // part().width() 32-bit pixels `bytesPerLine` apart, in the source's
  // format. Returns the number of rows written.
  int readRows(uchar* target, qsizetype bytesPerLine, int count);

  // Fixed-point weights of one axis: for each output pixel of the part, the
  // source pixels it takes and their weights (summing to 1 << 14).
  struct Axis {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int> offset;  // into weights
    std::vector<int16_t> weights;
    int maxCount = 0;
  };

 private:
  QImage m_source;
  QRect m_part;
  Axis m_horizontal;
  Axis m_vertical;
  int m_nextRow = 0;
  // Source columns under the part, and one row of them summed vertically
  // (4 channels of 8.7 fixed point per pixel).
  int m_columnBegin = 0;
  int m_columns = 0;
  std::vector<int16_t> m_summed;
  // Horizontal weights two to a word, m_pairs words per output pixel.
  int m_pairs = 1;
  std::vector<uint32_t> m_pairWeights;
  std::vector<const uchar*> m_rows;
};

// The whole scaled picture, or `part` of it, as an image in the source's
// format (see PictureResampler). Null for an empty result.
QImage resamplePicture(const QImage& source, QSize scaledSize, QRect part = QRect());

}  // namespace vtl::canvas
