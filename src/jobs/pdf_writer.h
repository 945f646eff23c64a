#pragma once
// A small PDF writer for pages that show JPEG pictures and nothing else. The
// JPEG bytes go into the file as they are (DCTDecode streams), so the print
// picture is neither decoded nor encoded again; each picture is written the
// moment it is added, so a whole book never sits in memory. Qt's own PDF
// engine re-encodes every image it is given, which is why this exists.
//
//   PdfImageWriter pdf(device);
//   pdf.begin();
//   const int image = pdf.addJpegImage(jpeg);
//   const int page = pdf.addPage(pageSize, image, placement);
//   pdf.finish({page}, info);
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QIODevice>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace vtl::jobs {

// What a JPEG's frame header (SOF) says; components 0 when none was found.
struct JpegFrame {
  int width = 0;
  int height = 0;
  int components = 0;  // 1 grey, 3 colour (4, CMYK, is not taken)
};
JpegFrame ReadJpegFrame(QByteArrayView jpeg);

// The document information dictionary.
struct PdfInfo {
  QString title;
  QString author;
  QString creator;  // the program that made the content
  QDateTime created;
};

// Millimetres to PDF units (1/72 inch).
inline double PointsOfMillimetres(double mm) { return mm * 72.0 / 25.4; }

class PdfImageWriter {
 public:
  // Writes to `out`, which must be open; `out` may be sequential.
  explicit PdfImageWriter(QIODevice& out);

  // The file header. False when it cannot be written.
  bool begin();
  // The picture as an image object, its bytes unchanged; the object number,
  // or 0 when `jpeg` is not a baseline or progressive grey or colour JPEG or
  // cannot be written.
  int addJpegImage(QByteArrayView jpeg);
  // A page of `size` (points) that shows `image` (a number from
  // addJpegImage) stretched over `placement` (points, from the page's
  // bottom-left corner); what lies outside the page is cut off. The page
  // object number, or 0 when it cannot be written.
  int addPage(QSizeF size, int image, QRectF placement);
  // The page tree with `pages` in this order, the catalogue (spreads shown
  // side by side with page 1 alone, as a book opens), the information
  // dictionary, the cross-reference table and the trailer. False when
  // something cannot be written; the output is then not a PDF.
  bool finish(const std::vector<int>& pages, const PdfInfo& info);

  // Bytes written so far.
  qint64 size() const { return m_offset; }
  // A write to the device failed; nothing more is written.
  bool failed() const { return m_failed; }

 private:
  int reserveObject();
  bool beginObject(int number);
  bool write(QByteArrayView bytes);

  QIODevice& m_out;
  qint64 m_offset = 0;
  bool m_failed = false;
  std::vector<qint64> m_objectOffsets;  // index = object number - 1; -1 until written
  int m_pageTree = 0;
};

}  // namespace vtl::jobs
