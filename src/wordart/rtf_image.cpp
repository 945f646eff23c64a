/*
 * Renders rich text into two images at 96 dots per inch. The first shows the text in its own
 * colours, black where none is set, on white. The second draws the same layout in white on black
 * as a coverage mask. Font sizes are first scaled in the RTF source by FontSizeZoom, and then the
 * document is laid out at the scaled width and drawn twice. CombinedPicture rebuilds a
 * premultiplied ARGB image from the pair, and the zoom set through SetZoom multiplies the font
 * scale of every later Rtf2Image.
 */
#include "wordart/rtf_image.h"

#include "canvas/layered_image.h"
#include "platform/prompter.h"
#include "platform/rounding.h"
#include "wordart/rtf_reader.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace vtl::wordart {

namespace {

// Pictures are drawn at 96 dots per inch, as on a screen at 100 %, whatever
// the screen of this run: a point is 96 / 72 pixels.
constexpr int kDotsPerMeter = 3780;

QImage blankPicture(QSize size, QColor colour) {
  QImage image(size, QImage::Format_RGB32);
  image.setDotsPerMeterX(kDotsPerMeter);
  image.setDotsPerMeterY(kDotsPerMeter);
  image.fill(colour);
  return image;
}

void drawDocument(QTextDocument& document, QImage& image, QColor textColour) {
  // Text without a colour of its own takes the palette's Text colour, which is what textColour
  // sets. The clip keeps layout outside the image from being drawn.
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, textColour);
  context.clip = QRectF(image.rect());
  document.documentLayout()->draw(&painter, context);
}

}  // namespace

QByteArray FontSizeZoom(const QByteArray& rtf, double scale) {
  QByteArray out;
  out.reserve(rtf.size());
  const qsizetype n = rtf.size();
  qsizetype i = 0;
  // Copies the bytes one by one and rewrites only "\fs" words that carry a number.
  while (i < n) {
    const char c = rtf[i];
    if (c != '\\') {
      out.append(c);
      ++i;
      continue;
    }
    // An escaped backslash or brace is text, not the start of a word.
    if (i + 1 < n && (rtf[i + 1] == '\\' || rtf[i + 1] == '{' || rtf[i + 1] == '}')) {
      out.append(rtf.mid(i, 2));
      i += 2;
      continue;
    }
    qsizetype end = i + 1;
    while (end < n && std::isalpha(uchar(rtf[end]))) ++end;
    const QByteArray word = rtf.mid(i + 1, end - i - 1);
    qsizetype digitsEnd = end;
    while (digitsEnd < n && digitsEnd - end < 9 && std::isdigit(uchar(rtf[digitsEnd]))) ++digitsEnd;
    if (word == "fs" && digitsEnd > end) {
      const double size = rtf.mid(end, digitsEnd - end).toDouble() * scale;
      // The product is capped at 1e6 before rounding, and the result is clamped to 1..1000000. For
      // example, scale 0.01 on "\fs24" gives 0.24, which ends as 1.
      const int scaled = std::clamp(platform::roundHalfEven(std::min(size, 1e6)), 1, 1000000);
      out.append("\\fs" + QByteArray::number(scaled));
      i = digitsEnd;
    } else {
      // Any other control word is copied with its letters only; its digits follow as ordinary
      // bytes in the next passes.
      out.append(rtf.mid(i, end - i));
      i = end;
    }
  }
  return out;
}

QString ZoomRangeMessage() {
  return QStringLiteral("Numerator and Denominator must be between 1 and 64");
}

bool RTFImage::SetZoom(int numerator, int denominator) {
  // A denominator of 0 would divide by nothing: 1..64 both.
  if (numerator < 1 || numerator > 64 || denominator < 1 || denominator > 64) {
    // A refused value leaves the zoom as it was. The message is titled with the program's name, or
    // a fixed name when the application has none.
    QString program = QCoreApplication::applicationName();
    if (program.isEmpty()) program = QStringLiteral("folimora");
    platform::prompter().info(ZoomRangeMessage(), program + QStringLiteral(".mRichEdit30"));
    return false;
  }
  m_numerator = numerator;
  m_denominator = denominator;
  return true;
}

void RTFImage::Clear() {
  TextRTF.clear();
  m_picture = QImage();
  m_mask = QImage();
}

bool RTFImage::Rtf2Image(double scale, int width, int height) {
  m_picture = QImage();
  m_mask = QImage();
  // The negated comparison also rejects NaN, and isfinite rejects infinity, so only a positive
  // finite scale renders. Both pictures are already null on this path.
  if (!(scale > 0) || !std::isfinite(scale)) return false;
  const double zoom = double(m_numerator) / m_denominator;
  QTextDocument document;
  document.setDocumentMargin(0);
  // ReadRtf's result is ignored: data that is not rich text has still been loaded as plain text
  // and is rendered.
  ReadRtf(FontSizeZoom(TextRTF, scale * zoom), document);

  const double pixelWidth = (width > 0 ? width : kRtfImageDefaultWidth) * scale;
  // For example, width 0 at scale 2 lays out 1000 pixels wide. Less than 1 pixel or more than
  // canvas::kMaxPictureSide fails.
  if (!(pixelWidth >= 1 && pixelWidth <= canvas::kMaxPictureSide)) return false;
  // Layout at the dots per inch the pictures are drawn at.
  QImage device = blankPicture(QSize(1, 1), Qt::white);
  // Fonts are measured against this 1x1 image at 96 dots per inch, so point sizes become pixels at
  // 96 / 72. The height read below then matches what the picture will show.
  document.documentLayout()->setPaintDevice(&device);
  document.setTextWidth(std::ceil(pixelWidth));
  // Height 0 takes the laid-out text height, rounded up and at least 1 pixel, so 37.2 becomes 38.
  const double pixelHeight = height > 0 ? height * scale : document.size().height();
  const QSize size(int(std::ceil(pixelWidth)), std::max(1, int(std::ceil(pixelHeight))));
  if (!canvas::isAllowedPictureSize(size.width(), size.height())) return false;

  m_picture = blankPicture(size, Qt::white);
  drawDocument(document, m_picture, Qt::black);

  // The mask: every character white, drawn on black.
  QTextCursor all(&document);
  // The same laid-out document is recoloured rather than read again, so the mask's glyphs sit
  // exactly over the picture's. Merging white overrides every character colour, including those
  // the rich text set.
  all.select(QTextCursor::Document);
  QTextCharFormat white;
  white.setForeground(QColor(Qt::white));
  all.mergeCharFormat(white);
  m_mask = blankPicture(size, Qt::black);
  drawDocument(document, m_mask, Qt::white);
  return true;
}

QImage RTFImage::CombinedPicture() const {
  // A missing picture, or a mask out of step with it, gives a null image.
  if (m_picture.isNull() || m_mask.size() != m_picture.size()) return {};
  QImage out(m_picture.size(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < out.height(); ++y) {
    const QRgb* picture = reinterpret_cast<const QRgb*>(m_picture.constScanLine(y));
    const QRgb* mask = reinterpret_cast<const QRgb*>(m_mask.constScanLine(y));
    QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      // The mask's grey level is the text's coverage, used as the alpha.
      const int a = qGray(mask[x]);
      // picture = a * colour + (255 - a) * white: the premultiplied colour
      // is what remains when the white is taken away.
      auto channel = [a](int p) { return std::clamp(p - 255 + a, 0, a); };
      line[x] = qRgba(channel(qRed(picture[x])), channel(qGreen(picture[x])),
                      channel(qBlue(picture[x])), a);
    }
  }
  return out;
}

}  // namespace vtl::wordart
