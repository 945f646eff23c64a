/*
 * Writes a minimal PDF 1.4 file straight to a device, object by object, embedding images as their
 * JPEG bytes unchanged. An object's number is its index in m_objectOffsets plus one. reserveObject
 * hands out a number with offset -1, and beginObject records the running byte offset when the
 * object is written, so finish can build the cross-reference table. Calls go begin, then
 * addJpegImage and addPage as needed, then finish. A short write sets m_failed, and every later
 * write refuses. ReadJpegFrame walks the JPEG markers to the frame header for the size and
 * component count.
 */
#include "jobs/pdf_writer.h"

#include <cmath>

namespace vtl::jobs {
namespace {

// A number as PDF writes it: plain decimal, at most four places, no exponent.
QByteArray number(double value) {
  // NaN and infinity become 0, since PDF numbers have no form for them.
  if (!std::isfinite(value)) value = 0;
  // Example: 12.5 becomes "12.5000", then "12.5"; -0.00001 becomes "-0.0000", then "-0", then "0".
  QByteArray text = QByteArray::number(value, 'f', 4);
  while (text.endsWith('0')) text.chop(1);
  if (text.endsWith('.')) text.chop(1);
  if (text == "-0") text = "0";
  return text;
}

// A text string as UTF-16BE with its byte-order mark, in hex: any character,
// nothing to escape.
QByteArray textString(const QString& text) {
  QByteArray utf16("\xFE\xFF", 2);
  // Each UTF-16 code unit becomes two bytes, high byte first; surrogate pairs pass through as
  // their two units.
  for (const QChar c : text) {
    utf16.append(char(c.unicode() >> 8));
    utf16.append(char(c.unicode() & 0xFF));
  }
  return '<' + utf16.toHex().toUpper() + '>';
}

// (D:YYYYMMDDHHmmSSZ), in UTC.
QByteArray dateString(const QDateTime& time) {
  return "(D:" + time.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
         "Z)";
}

// The generation is always 0, since no object is written twice.
QByteArray reference(int object) { return QByteArray::number(object) + " 0 R"; }

}  // namespace

// Any structure it cannot follow gives a default frame; callers treat components 0 as failure.
JpegFrame ReadJpegFrame(QByteArrayView jpeg) {
  const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(jpeg[i]); };
  if (jpeg.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return {};
  qsizetype i = 2;
  // The bound keeps the marker and its two length bytes inside the data.
  while (i + 4 <= jpeg.size()) {
    if (byte(i) != 0xFF) return {};
    const unsigned char marker = byte(i + 1);
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    // SOI, RST0 to RST7 and TEM stand alone, with no length field.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      i += 2;  // markers without a length
      continue;
    }
    // The length counts its own two bytes but not the marker.
    const int length = (byte(i + 2) << 8) | byte(i + 3);
    // The segment must end inside the data; with length at least 8, the reads up to i + 9 below
    // stay in bounds.
    if (length < 2 || i + 2 + length > jpeg.size()) return {};
    // Baseline, extended and progressive Huffman frames: what PDF readers take.
    if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
      if (length < 8) return {};
      JpegFrame frame;
      frame.height = (byte(i + 5) << 8) | byte(i + 6);
      frame.width = (byte(i + 7) << 8) | byte(i + 8);
      frame.components = byte(i + 9);
      // Accepts only 8-bit samples with one or three components; four-component images are
      // refused.
      if (frame.width == 0 || frame.height == 0 || byte(i + 4) != 8 ||
          (frame.components != 1 && frame.components != 3)) {
        return {};
      }
      return frame;
    }
    if (marker == 0xDA || marker == 0xD9) return {};  // scan or end before any frame
    i += 2 + length;
  }
  return {};
}

PdfImageWriter::PdfImageWriter(QIODevice& out) : m_out(out) {}

bool PdfImageWriter::write(QByteArrayView bytes) {
  if (m_failed) return false;
  if (m_out.write(bytes.data(), bytes.size()) != bytes.size()) {
    m_failed = true;
    return false;
  }
  m_offset += bytes.size();
  return true;
}

// Numbers start at 1, because entry 0 of the cross-reference table is the free-list head.
int PdfImageWriter::reserveObject() {
  m_objectOffsets.push_back(-1);
  return static_cast<int>(m_objectOffsets.size());
}

// The number must come from reserveObject, or the index is out of range.
bool PdfImageWriter::beginObject(int number) {
  m_objectOffsets[number - 1] = m_offset;
  return write(QByteArray::number(number) + " 0 obj\n");
}

// When begin comes first the page tree is object 1, and each page can reference it before finish
// writes it.
bool PdfImageWriter::begin() {
  // The page tree is written last but numbered first, so pages can name it.
  m_pageTree = reserveObject();
  // A comment of high bytes marks the file as binary for transfer programs.
  return write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

int PdfImageWriter::addJpegImage(QByteArrayView jpeg) {
  const JpegFrame frame = ReadJpegFrame(jpeg);
  // A non-JPEG reserves no object and returns 0.
  if (frame.components == 0) return 0;
  const int object = reserveObject();
  const QByteArray dictionary =
      "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(frame.width) +
      " /Height " + QByteArray::number(frame.height) + " /ColorSpace " +
      (frame.components == 1 ? "/DeviceGray" : "/DeviceRGB") +
      " /BitsPerComponent 8 /Filter /DCTDecode /Length " + QByteArray::number(jpeg.size()) +
      " >>\nstream\n";
  const bool written = beginObject(object) && write(dictionary) && write(jpeg) &&
                       write("\nendstream\nendobj\n");
  return written ? object : 0;
}

int PdfImageWriter::addPage(QSizeF size, int image, QRectF placement) {
  // Rejects numbers that were never reserved.
  if (image <= 0 || image > static_cast<int>(m_objectOffsets.size())) return 0;
  // The cm matrix scales the image's unit square to the placement's size and moves it to its
  // corner; PDF's y runs up from the page's foot.
  const QByteArray content = "q " + number(placement.width()) + " 0 0 " +
                             number(placement.height()) + ' ' + number(placement.x()) + ' ' +
                             number(placement.y()) + " cm /Im Do Q\n";
  const int contentObject = reserveObject();
  if (!beginObject(contentObject) ||
      !write("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
             "endstream\nendobj\n")) {
    return 0;
  }
  const QByteArray box = "[0 0 " + number(size.width()) + ' ' + number(size.height()) + ']';
  // The page is reserved after its content stream, so its number is higher than the content
  // stream's.
  const int page = reserveObject();
  const bool written =
      beginObject(page) &&
      write("<< /Type /Page /Parent " + reference(m_pageTree) + " /MediaBox " + box +
            " /Resources << /XObject << /Im " + reference(image) + " >> >> /Contents " +
            reference(contentObject) + " >>\nendobj\n");
  return written ? page : 0;
}

bool PdfImageWriter::finish(const std::vector<int>& pages, const PdfInfo& info) {
  // Zero means begin was never called.
  if (m_pageTree == 0) return false;
  QByteArray kids;
  for (const int page : pages) {
    if (page <= 0 || page > static_cast<int>(m_objectOffsets.size())) return false;
    kids += reference(page) + ' ';
  }
  // Drops the trailing space; with no pages, chop leaves the empty text as it is.
  kids.chop(1);
  if (!beginObject(m_pageTree) ||
      !write("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) +
             " >>\nendobj\n")) {
    return false;
  }
  // The catalogue and info objects are numbered only now, after every page.
  const int catalogue = reserveObject();
  // Right-hand first page: the front cover alone, then the spreads as opened.
  if (!beginObject(catalogue) ||
      !write("<< /Type /Catalog /Pages " + reference(m_pageTree) +
             " /PageLayout /TwoPageRight >>\nendobj\n")) {
    return false;
  }
  const int information = reserveObject();
  QByteArray infoText = "<< /Title " + textString(info.title) + " /Author " +
                        textString(info.author) + " /Creator " + textString(info.creator) +
                        " /Producer " + textString(info.creator);
  if (info.created.isValid()) infoText += " /CreationDate " + dateString(info.created);
  if (!beginObject(information) || !write(infoText + " >>\nendobj\n")) return false;

  // startxref must point here, so the offset is taken before the table is written.
  const qint64 xref = m_offset;
  QByteArray table = "xref\n0 " + QByteArray::number(m_objectOffsets.size() + 1) + "\n";
  // Each cross-reference entry must be exactly 20 bytes, so every line ends in CR LF.
  table += "0000000000 65535 f\r\n";
  for (const qint64 offset : m_objectOffsets) {
    if (offset < 0) return false;  // a reserved object never written
    table += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n\r\n";
  }
  // Size counts the free entry 0 as well as every reserved object.
  table += "trailer\n<< /Size " + QByteArray::number(m_objectOffsets.size() + 1) + " /Root " +
           reference(catalogue) + " /Info " + reference(information) + " >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
  return write(table);
}

}  // namespace vtl::jobs
