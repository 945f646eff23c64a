/*
 * Renders the pieces of a page layout, whose sizes are in millimetres, into Qt images at a chosen
 * pixel density. ToPixels and Px turn millimetres into whole pixels with half-even rounding; each
 * other public function returns one layer: a full-page background, a photo's border and shadow, a
 * placeholder, sample text, a shape or a decoration picture. Layers that may not fill their
 * rectangle are transparent ARGB images. DrawPhotoSurround and DrawDecorationPicture also return
 * through `extent` the pixel rectangle the layer belongs at. A null image means there is nothing
 * to draw or a picture could not be read, and `extent` is then left untouched.
 */
#include "authoring/page_drawing.h"

#include "platform/rounding.h"

#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace vtl::authoring {
namespace {

int Px(double mm, double pxPerMm) { return platform::roundHalfEven(mm * pxPerMm); }

QImage Transparent(QSize size) {
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  return picture;
}

// Auto-transform applies the orientation stored in the file, so camera pictures come out upright;
// a failed read gives a null image.
QImage ReadPicture(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  return reader.read();
}

// One box pass along rows (or columns) of a premultiplied picture.
void BoxPass(QImage& picture, int radius, bool alongRows) {
  const int w = picture.width(), h = picture.height();
  const int lines = alongRows ? h : w, length = alongRows ? w : h;
  // Each line is copied first, so the sums read unblurred values while results are written back in
  // place.
  std::vector<QRgb> source(static_cast<size_t>(length));
  const int window = 2 * radius + 1;
  for (int line = 0; line < lines; ++line) {
    auto at = [&](int i) -> QRgb& {
      return alongRows ? reinterpret_cast<QRgb*>(picture.scanLine(line))[i]
                       : reinterpret_cast<QRgb*>(picture.scanLine(i))[line];
    };
    for (int i = 0; i < length; ++i) source[static_cast<size_t>(i)] = at(i);
    // Outside the picture counts as transparent.
    long sum[4] = {0, 0, 0, 0};
    auto add = [&](int i, int sign) {
      if (i < 0 || i >= length) return;
      const QRgb c = source[static_cast<size_t>(i)];
      sum[0] += sign * qAlpha(c);
      sum[1] += sign * qRed(c);
      sum[2] += sign * qGreen(c);
      sum[3] += sign * qBlue(c);
    };
    // The first window covers -radius..radius. After each output, the pixel leaving on the left is
    // subtracted and the one entering on the right added, so each step costs the same whatever the
    // radius.
    for (int i = -radius; i <= radius; ++i) add(i, 1);
    for (int i = 0; i < length; ++i) {
      // The sum is always divided by the full window, so the missing outside pixels count as zero:
      // with radius 1, an opaque line's first pixel gets alpha (0 + 255 + 255) / 3 = 170. Each
      // premultiplied colour is at most its alpha, and the truncated averages keep that rule.
      at(i) = qRgba(static_cast<int>(sum[1] / window), static_cast<int>(sum[2] / window),
                    static_cast<int>(sum[3] / window), static_cast<int>(sum[0] / window));
      add(i - radius, -1);
      add(i + radius + 1, 1);
    }
  }
}

}  // namespace

QRect ToPixels(const RectMm& rect, double pxPerMm) {
  const int left = Px(rect.left, pxPerMm), top = Px(rect.top, pxPerMm);
  const int right = Px(rect.left + rect.width, pxPerMm);
  const int bottom = Px(rect.top + rect.height, pxPerMm);
  // Both edges are rounded on their own and the size follows from them, so rectangles that touch
  // in millimetres touch in pixels with no gap or overlap: at 10 px/mm, left 1.25 and width 2.5
  // give 12.5 to 37.5, rounded half-even to 12 and 38, a rectangle 26 pixels wide ending at column
  // 37.
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void BoxBlur(QImage& picture, int radius) {
  if (radius <= 0 || picture.isNull()) return;
  if (picture.format() != QImage::Format_ARGB32_Premultiplied) {
    picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  // Three box passes in each direction approximate a Gaussian blur; each pass spreads by `radius`,
  // so the blur reaches 3 * radius pixels.
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(picture, radius, true);
    BoxPass(picture, radius, false);
  }
}

QImage DrawPaper(QColor base, int grain, int seed, QSize size) {
  QImage paper(size, QImage::Format_RGB32);
  // Every random value below comes from this one generator in a fixed order, so adding or
  // reordering a draw changes the paper produced for a given seed.
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed) * 7919u + 17u);
  // Mottling: a coarse random grid smoothed up to the page.
  const int cell = 48;
  // One random value per 48-pixel cell plus a spare row and column, at least 2 by 2: a 2480 by
  // 3508 page gets 53 by 75.
  QImage coarse(std::max(2, size.width() / cell + 2), std::max(2, size.height() / cell + 2),
                QImage::Format_Grayscale8);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int y = 0; y < coarse.height(); ++y) {
    uchar* row = coarse.scanLine(y);
    for (int x = 0; x < coarse.width(); ++x) row[x] = static_cast<uchar>(byte(random));
  }
  const QImage mottle = coarse.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // Grain: independent per pixel, a little stronger on the blue channel for warmth.
  std::uniform_real_distribution<double> unit(-0.5, 0.5);
  for (int y = 0; y < size.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(paper.scanLine(y));
    const uchar* m = mottle.constScanLine(y);
    for (int x = 0; x < size.width(); ++x) {
      // The offset mixes fine noise of up to 0.45 grain with the mottle of up to 0.4 grain, either
      // way: at grain 10 a channel moves by at most about 8.5 levels, and blue by 1.15 times that.
      const double offset = grain * (0.9 * unit(random) + 0.4 * (m[x] - 128) / 128.0);
      auto channel = [&](int value, double extra) {
        return std::clamp(static_cast<int>(std::lround(value + offset * extra)), 0, 255);
      };
      row[x] = qRgb(channel(base.red(), 1.0), channel(base.green(), 1.0), channel(base.blue(), 1.15));
    }
  }
  // Fibres: a few long, thin, faint curves.
  QPainter painter(&paper);
  painter.setRenderHint(QPainter::Antialiasing);
  // The count grows with the area and with grain up to 20: a 2480 by 3508 page at grain 8 gets
  // 8699840 / 30000 = 289 fibres, at grain 20 it gets 722, and grain 0 gives none.
  const int fibres = std::max(8, size.width() * size.height() / 30000) * std::min(grain, 20) / 8;
  std::uniform_real_distribution<double> across(0, size.width()), down(0, size.height());
  std::uniform_real_distribution<double> turn(-1, 1);
  const double reach = std::max(size.width(), size.height()) / 25.0;
  for (int i = 0; i < fibres; ++i) {
    const QPointF start(across(random), down(random));
    const QPointF end = start + QPointF(turn(random) * reach, turn(random) * reach);
    const QPointF bend = (start + end) / 2 + QPointF(turn(random) * reach / 3, turn(random) * reach / 3);
    QPainterPath path(start);
    path.quadTo(bend, end);
    const bool darker = (i % 3) != 0;
    QColor colour = darker ? base.darker(118) : base.lighter(108);
    colour.setAlpha(22 + static_cast<int>(std::abs(turn(random)) * 18));
    painter.setPen(QPen(colour, 0.6 + std::abs(turn(random)) * 0.7));
    painter.drawPath(path);
  }
  return paper;
}

QImage DrawBackground(const Background& background, QSize size) {
  QImage page(size, QImage::Format_RGB32);
  switch (background.kind) {
    case Background::Kind::Colour:
      page.fill(background.first);
      return page;
    case Background::Kind::Paper:
      return DrawPaper(background.first, background.grain, background.seed, size);
    case Background::Kind::Gradient: {
      const QRectF area(QPointF(0, 0), QSizeF(size));
      QGradient gradient;
      switch (background.direction) {
        case Background::Direction::Vertical:
          gradient = QLinearGradient(area.topLeft(), area.bottomLeft());
          break;
        case Background::Direction::Horizontal:
          gradient = QLinearGradient(area.topLeft(), area.topRight());
          break;
        case Background::Direction::Diagonal:
          gradient = QLinearGradient(area.topLeft(), area.bottomRight());
          break;
        case Background::Direction::Radial:
          // The radius is half the diagonal, so the second colour is reached exactly at the
          // corners.
          gradient = QRadialGradient(area.center(), std::hypot(area.width(), area.height()) / 2);
          break;
      }
      gradient.setColorAt(0, background.first);
      gradient.setColorAt(1, background.second);
      QPainter painter(&page);
      painter.fillRect(area, gradient);
      return page;
    }
    case Background::Kind::Picture: {
      const QImage picture = ReadPicture(background.file);
      if (picture.isNull()) return {};
      const QImage covering =
          picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
      QPainter painter(&page);
      // Scaled to cover the page and centred, so the overflow on the longer side is cut evenly
      // from both ends by drawing at a negative offset.
      painter.drawImage(QPoint((size.width() - covering.width()) / 2, (size.height() - covering.height()) / 2),
                        covering);
      return page;
    }
  }
  return {};
}

QImage DrawPhotoSurround(const PhotoBlock& photo, double pxPerMm, QRect& extent) {
  const QRect box = ToPixels(photo.rect, pxPerMm);
  // A positive width in millimetres gives at least one pixel, even where rounding alone would give
  // none.
  const int border = photo.borderWidth > 0 ? std::max(1, Px(photo.borderWidth, pxPerMm)) : 0;
  const int shadow = photo.shadowOffset > 0 ? std::max(1, Px(photo.shadowOffset, pxPerMm)) : 0;
  if (border == 0 && shadow == 0) return {};
  const QRect framed = box.adjusted(-border, -border, border, border);
  // The shadow side grows by twice the offset: once for the offset itself and once for the blur's
  // spread.
  extent = framed.adjusted(0, 0, 2 * shadow, 2 * shadow);
  QImage picture = Transparent(extent.size());
  const QRect local = framed.translated(-extent.topLeft());
  if (shadow > 0) {
    // The shadow lies `shadow` to the right and below and is blurred by
    // about as much, so it fades out within the extent.
    QImage soft = Transparent(extent.size());
    {
      QPainter painter(&soft);
      // The shadow rectangle is shrunk by half the offset on each side, and the blur of radius
      // shadow / 2 spreads it back out: a 104 by 84 framed box with shadow 4 starts at (6, 6), 100
      // by 80, and blurs out to 112 by 92, exactly the extent.
      painter.fillRect(local.translated(shadow, shadow).adjusted(shadow / 2, shadow / 2, -shadow / 2, -shadow / 2),
                       QColor(0, 0, 0, photo.shadowOpacity));
    }
    BoxBlur(soft, std::max(1, shadow / 2));
    QPainter painter(&picture);
    painter.drawImage(0, 0, soft);
  }
  if (border > 0) {
    QPainter painter(&picture);
    // The border fills the whole framed rectangle, the photo's box included, so it hides the
    // shadow there.
    painter.fillRect(local, photo.borderColour);
  }
  return picture;
}

QImage DrawPlaceholder(QColor colour, QSize size) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(colour);
  // A faint landscape sign: hills and a sun, so that a preview reads "photo here".
  const double unit = std::min(size.width(), size.height()) / 8.0;
  if (unit < 2) return picture;
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour.darker(112));
  const QPointF centre(size.width() / 2.0, size.height() / 2.0);
  QPainterPath hills;
  hills.moveTo(centre + QPointF(-2 * unit, unit));
  hills.lineTo(centre + QPointF(-0.6 * unit, -0.6 * unit));
  hills.lineTo(centre + QPointF(0.3 * unit, 0.4 * unit));
  hills.lineTo(centre + QPointF(0.9 * unit, -0.1 * unit));
  hills.lineTo(centre + QPointF(2 * unit, unit));
  hills.closeSubpath();
  painter.drawPath(hills);
  painter.drawEllipse(centre + QPointF(1.1 * unit, -0.9 * unit), 0.35 * unit, 0.35 * unit);
  return picture;
}

QImage DrawSampleText(const TextBlock& text, double pxPerMm, QSize size) {
  QImage picture = Transparent(size);
  QFont font(text.font);
  // Points are 1/72 inch.
  font.setPixelSize(std::max(1, platform::roundHalfEven(text.size * 25.4 / 72 * pxPerMm)));
  font.setBold(text.bold);
  font.setItalic(text.italic);
  Qt::Alignment align = Qt::AlignVCenter;
  switch (text.align) {
    case TextBlock::Align::Left: align |= Qt::AlignLeft; break;
    case TextBlock::Align::Centre: align |= Qt::AlignHCenter; break;
    case TextBlock::Align::Right: align |= Qt::AlignRight; break;
  }
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font);
  painter.setPen(text.colour);
  // Wrapped at word boundaries and centred vertically; text that does not fit is cut off at the
  // picture's edges.
  painter.drawText(QRect(QPoint(0, 0), size), static_cast<int>(align) | Qt::TextWordWrap, text.text);
  return picture;
}

RectMm ShapeExtent(const ShapeBlock& shape) {
  RectMm r = shape.rect;
  if (shape.shape == ShapeBlock::Shape::Line) {
    // A line's rectangle may run in any direction.
    if (r.width < 0) {
      r.left += r.width;
      r.width = -r.width;
    }
    if (r.height < 0) {
      r.top += r.height;
      r.height = -r.height;
    }
  }
  // The pen is centred on the outline, so half the stroke lies outside the rectangle.
  const double half = shape.strokeWidth / 2;
  return {r.left - half, r.top - half, r.width + 2 * half, r.height + 2 * half};
}

QImage DrawShape(const ShapeBlock& shape, double pxPerMm) {
  const RectMm extent = ShapeExtent(shape);
  const QRect pixels = ToPixels(extent, pxPerMm);
  QImage picture = Transparent(pixels.size().expandedTo(QSize(1, 1)));
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  // From here the painter works in millimetres with the extent's corner at the origin, so the
  // shape's own coordinates are drawn as they are.
  painter.scale(pxPerMm, pxPerMm);
  painter.translate(-extent.left, -extent.top);
  // Flat caps end a line at its end points, so padding the extent by half the stroke on each side
  // is enough.
  painter.setPen(shape.strokeWidth > 0 ? QPen(shape.strokeColour, shape.strokeWidth, Qt::SolidLine, Qt::FlatCap)
                                       : QPen(Qt::NoPen));
  painter.setBrush(shape.fill ? QBrush(*shape.fill) : QBrush(Qt::NoBrush));
  const QRectF r(shape.rect.left, shape.rect.top, shape.rect.width, shape.rect.height);
  switch (shape.shape) {
    case ShapeBlock::Shape::Rectangle: painter.drawRect(r); break;
    case ShapeBlock::Shape::Ellipse: painter.drawEllipse(r); break;
    case ShapeBlock::Shape::Line: painter.drawLine(r.topLeft(), r.bottomRight()); break;
  }
  return picture;
}

QImage DrawDecorationPicture(const PictureBlock& block, double pxPerMm, QRect& extent) {
  const QImage picture = ReadPicture(block.file);
  if (picture.isNull()) return {};
  const QRect area = ToPixels(block.rect, pxPerMm);
  switch (block.fit) {
    case PictureBlock::Fit::Stretch:
      extent = area;
      return picture.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    case PictureBlock::Fit::Contain: {
      const QImage fitted = picture.scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
      // Contain keeps the whole picture, centred, and `extent` is only the part it covers.
      extent = QRect(area.left() + (area.width() - fitted.width()) / 2,
                     area.top() + (area.height() - fitted.height()) / 2, fitted.width(), fitted.height());
      return fitted;
    }
    case PictureBlock::Fit::Cover: {
      const QImage covering =
          picture.scaled(area.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
      extent = area;
      // Cover crops the centre: a 400 by 200 picture for a 200 by 200 area stays 400 by 200 and is
      // cut from x = 100.
      return covering.copy((covering.width() - area.width()) / 2, (covering.height() - area.height()) / 2,
                           area.width(), area.height());
    }
  }
  return {};
}

}  // namespace vtl::authoring
