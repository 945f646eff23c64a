#include "authoring/book_mockup.h"

#include "canvas/layer_stream.h"
#include "platform/atomic_file.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vtl::authoring {

namespace {

// The cover placeholders are opaque, so they are stored as JPEG.
constexpr int kJpegQuality = 92;
// The rear book stands farther away, so it is drawn smaller.
constexpr double kRearScale = 0.84;
// Share of the book's thickness taken by each board; the pages lie between.
constexpr double kBoardShare = 0.17;

const QColor kBoardEdge(74, 76, 82);    // the cover material on the board edges
const QColor kSpine(66, 68, 75);
const QColor kPaperLit(250, 247, 240);  // page edges facing the light (top)
const QColor kPaperShade(224, 220, 211);
const QColor kLinen(214, 209, 199);     // cover placeholder until a cover is put in

// One closed book, seen straight on with its thickness receding up and to the
// right: the top and the right side faces show.
struct Book {
  QRect cover;
  int depth = 0;            // the back board lies this far right and up
  bool fromBehind = false;  // seen from behind, the spine is on the right
};

struct Scene {
  QSize canvas;
  Book rear;   // shows "BACK"
  Book front;  // shows "FRONT"
};

struct ClassLayout {
  int coverWidth;  // the front cover, canvas pixels
  // Where the front cover starts, in rear cover widths and heights from the
  // rear cover's corner: enough of the rear cover stays in view to read it.
  double offsetX;
  double offsetY;
};

// Chosen so that each scene is nearly square and fills the album list's
// 140 x 140 thumbnail.
ClassLayout layoutOf(int sizeClass) {
  switch (sizeClass) {
    case 0:
      return {520, 0.30, 0.40};
    case 1:
      return {430, 0.36, 0.32};
    default:
      return {350, 0.46, 0.20};
  }
}

QSize coverSize(int width, double aspect) {
  return QSize(width, static_cast<int>(std::lround(width / aspect)));
}

int depthOf(QSize cover) {
  return std::max(6, static_cast<int>(std::lround(0.045 * std::max(cover.width(), cover.height()))));
}

QRect bookBounds(const Book& book) { return book.cover.adjusted(0, -book.depth, book.depth, 0); }

int marginOf(QSize cover) {
  return static_cast<int>(std::lround(0.10 * std::max(cover.width(), cover.height())));
}

Scene sceneOf(int sizeClass) {
  const double aspect = CoverAspect(sizeClass);
  const ClassLayout layout = layoutOf(sizeClass);
  const QSize frontSize = coverSize(layout.coverWidth, aspect);
  const QSize rearSize =
      coverSize(static_cast<int>(std::lround(layout.coverWidth * kRearScale)), aspect);
  Scene scene;
  scene.rear = {QRect(QPoint(0, 0), rearSize), depthOf(rearSize), true};
  const QPoint frontAt(static_cast<int>(std::lround(rearSize.width() * layout.offsetX)),
                       static_cast<int>(std::lround(rearSize.height() * layout.offsetY)));
  scene.front = {QRect(frontAt, frontSize), depthOf(frontSize), false};

  const QRect bounds = bookBounds(scene.rear).united(bookBounds(scene.front));
  const int margin = marginOf(frontSize);
  const QPoint shift(margin - bounds.left(), margin - bounds.top());
  scene.rear.cover.translate(shift);
  scene.front.cover.translate(shift);
  // The shadows fall downwards: a little more room below.
  scene.canvas = bounds.size() + QSize(2 * margin, 2 * margin + margin / 3);
  return scene;
}

// Corners of the cover on pixel edges.
struct Corners {
  QPointF topLeft, topRight, bottomLeft, bottomRight;
};

Corners cornersOf(const QRect& r) {
  const double l = r.x(), t = r.y(), rr = r.x() + r.width(), b = r.y() + r.height();
  return {QPointF(l, t), QPointF(rr, t), QPointF(l, b), QPointF(rr, b)};
}

QPointF depthVector(const Book& book) { return QPointF(book.depth, -book.depth); }

// The outline of the whole book as seen: cover plus the two side faces.
QPolygonF silhouette(const Book& book) {
  const Corners c = cornersOf(book.cover);
  const QPointF v = depthVector(book);
  return QPolygonF({c.bottomLeft, c.topLeft, c.topLeft + v, c.topRight + v, c.bottomRight + v,
                    c.bottomRight});
}

// A strip of a side face: from depth share k0 to k1 along the edge a..b, whose
// ends are pulled in by `insetA` and `insetB` pixels.
QPolygonF faceStrip(QPointF a, QPointF b, QPointF v, double k0, double k1, double insetA = 0,
                    double insetB = 0) {
  const QPointF along = b - a;
  const double length = std::hypot(along.x(), along.y());
  const QPointF unit = length > 0 ? along / length : QPointF();
  const QPointF a2 = a + unit * insetA;
  const QPointF b2 = b - unit * insetB;
  return QPolygonF({a2 + v * k0, b2 + v * k0, b2 + v * k1, a2 + v * k1});
}

// A side face that shows the edges of the pages between the two boards. The
// page block sits a little inside the boards at both ends (the boards are
// larger than the pages); its lines run along the edge, and it darkens
// towards `b` (away from the light) by `falloff` percent.
void drawPageFace(QPainter& p, QPointF a, QPointF b, QPointF v, QColor paper, double insetA,
                  double insetB, int falloff) {
  p.setPen(Qt::NoPen);
  p.setBrush(kBoardEdge);
  p.drawPolygon(faceStrip(a, b, v, 0, 1));
  // The board edge nearest the viewer catches the light.
  p.setBrush(kBoardEdge.lighter(140));
  p.drawPolygon(faceStrip(a, b, v, 0, kBoardShare * 0.4));
  QLinearGradient light(a, b);
  light.setColorAt(0, paper);
  light.setColorAt(1, paper.darker(100 + falloff));
  p.setBrush(light);
  p.drawPolygon(faceStrip(a, b, v, kBoardShare, 1 - kBoardShare, insetA, insetB));
  const double depth = std::hypot(v.x(), v.y());
  const int lines = std::max(3, static_cast<int>(depth / 3.0));
  for (int i = 1; i < lines; ++i) {
    const double k = kBoardShare + (1 - 2 * kBoardShare) * i / lines;
    p.setPen(QPen(QColor(110, 100, 85, 55 + (i * 37) % 45), 0.9));
    const QPolygonF s = faceStrip(a, b, v, k, k, insetA, insetB);
    p.drawLine(s[0], s[1]);
  }
  // The page block's edge against the boards.
  p.setPen(QPen(QColor(0, 0, 0, 60), 0.8));
  const QPolygonF block = faceStrip(a, b, v, kBoardShare, 1 - kBoardShare, insetA, insetB);
  p.drawLine(block[0], block[1]);
  p.setPen(Qt::NoPen);
}

// The spine seen from the side: a rounded back, lit along its crown.
void drawSpineFace(QPainter& p, QPointF a, QPointF b, QPointF v) {
  QLinearGradient round(a, a + v);
  round.setColorAt(0.0, kSpine.darker(135));
  round.setColorAt(0.4, kSpine.lighter(150));
  round.setColorAt(0.75, kSpine);
  round.setColorAt(1.0, kSpine.darker(160));
  p.setPen(Qt::NoPen);
  p.setBrush(round);
  p.drawPolygon(faceStrip(a, b, v, 0, 1));
}

// The two faces of a book that show beside its cover.
void drawSideFaces(QPainter& p, const Book& book) {
  const Corners c = cornersOf(book.cover);
  const QPointF v = depthVector(book);
  const double spineInset = book.depth * 0.9;
  const double squareInset = book.depth * 0.35;
  // Top: page edges, with the spine's end at the spine side.
  if (book.fromBehind) {
    drawPageFace(p, c.topLeft, c.topRight, v, kPaperLit, squareInset, spineInset, 4);
  } else {
    drawPageFace(p, c.topLeft, c.topRight, v, kPaperLit, spineInset, squareInset, 4);
  }
  // Right: the spine from behind, the fore-edge from the front.
  if (book.fromBehind) {
    drawSpineFace(p, c.topRight, c.bottomRight, v);
  } else {
    drawPageFace(p, c.topRight, c.bottomRight, v, kPaperShade, squareInset, squareInset, 14);
  }
}

// Blurs a picture that holds only black at varying alpha (premultiplied):
// three box passes each way, close to a Gaussian of about `radius`.
void blurShadow(QImage& image, int radius) {
  const int w = image.width();
  const int h = image.height();
  const int box = std::max(1, radius / 2);
  std::vector<int> alpha(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) alpha[size_t(y) * w + x] = qAlpha(row[x]);
  }
  std::vector<int> line(std::max(w, h));
  // One pass along a line of `n` values spaced `step` apart; outside is clear.
  const auto pass = [&](size_t start, int n, size_t step) {
    for (int i = 0; i < n; ++i) line[i] = alpha[start + i * step];
    int sum = 0;
    for (int i = 0; i <= std::min(box, n - 1); ++i) sum += line[i];
    const int width = 2 * box + 1;
    for (int i = 0; i < n; ++i) {
      alpha[start + i * step] = (sum + width / 2) / width;
      if (i + box + 1 < n) sum += line[i + box + 1];
      if (i - box >= 0) sum -= line[i - box];
    }
  };
  for (int round = 0; round < 3; ++round) {
    for (int y = 0; y < h; ++y) pass(size_t(y) * w, w, 1);
    for (int x = 0; x < w; ++x) pass(size_t(x), h, size_t(w));
  }
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) row[x] = qRgba(0, 0, 0, alpha[size_t(y) * w + x]);
  }
}

// A soft shadow under the book and a tight one where it meets the ground, so
// it neither floats nor looks pasted on. Light comes from the upper left.
QImage shadowOf(QSize canvas, const Book& book) {
  const QSizeF size = book.cover.size();
  const auto cast = [&](QPointF offset, int alpha, int radius) {
    QImage layer(canvas, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, alpha));
    p.drawPolygon(silhouette(book).translated(offset));
    p.end();
    blurShadow(layer, radius);
    return layer;
  };
  const double side = std::max(size.width(), size.height());
  const QImage soft = cast(QPointF(0.022 * side, 0.034 * side), 120, std::lround(0.05 * side));
  const QImage contact = cast(QPointF(1.5, 2.5), 110, 4);
  // Light from all round is blocked a little near the book: it stands apart
  // from what lies behind it on every side.
  const QImage ambient = cast(QPointF(0, 1), 70, std::lround(0.02 * side));
  QImage shadow = soft;
  QPainter p(&shadow);
  p.drawImage(0, 0, ambient);
  p.drawImage(0, 0, contact);
  return shadow;
}

// Everything of a book but its cover: shadow and side faces.
QImage bookBody(QSize canvas, const Book& book) {
  QImage body = shadowOf(canvas, book);
  QPainter p(&body);
  p.setRenderHint(QPainter::Antialiasing);
  drawSideFaces(p, book);
  return body;
}

// Light and shade over a cover: the hinge groove beside the spine, the
// cover's curve into the spine, a broad sheen from the upper left, crisp
// edges. Clear in the middle, so the cover shows as printed.
QImage coverShade(QSize size, bool spineOnLeft, bool rear) {
  QImage shade(size, QImage::Format_ARGB32_Premultiplied);
  shade.fill(Qt::transparent);
  const double w = size.width();
  const double h = size.height();
  QPainter p(&shade);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);

  QLinearGradient sheen(QPointF(0, 0), QPointF(w, h));
  sheen.setColorAt(0.0, QColor(255, 255, 255, 46));
  sheen.setColorAt(0.30, QColor(255, 255, 255, 0));
  sheen.setColorAt(0.70, QColor(0, 0, 0, 0));
  sheen.setColorAt(1.0, QColor(0, 0, 0, 34));
  p.setBrush(sheen);
  p.drawRect(QRectF(0, 0, w, h));
  if (rear) p.fillRect(QRectF(0, 0, w, h), QColor(0, 0, 0, 14));  // farther from the light

  // Spine side: the cover rounds off into the spine, then the hinge groove.
  const double hinge = 0.042 * w;
  const double groove = std::max(2.0, 0.008 * w);
  const double spineX = spineOnLeft ? 0 : w;
  const double dir = spineOnLeft ? 1 : -1;
  QLinearGradient curve(QPointF(spineX, 0), QPointF(spineX + dir * hinge, 0));
  curve.setColorAt(0.0, QColor(0, 0, 0, 70));
  curve.setColorAt(0.55, QColor(255, 255, 255, 22));
  curve.setColorAt(1.0, QColor(0, 0, 0, 10));
  p.setBrush(curve);
  p.drawRect(QRectF(std::min(spineX, spineX + dir * hinge), 0, hinge, h));
  QLinearGradient groovePaint(QPointF(spineX + dir * hinge, 0),
                              QPointF(spineX + dir * (hinge + 2 * groove), 0));
  groovePaint.setColorAt(0.0, QColor(0, 0, 0, 80));
  groovePaint.setColorAt(0.45, QColor(0, 0, 0, 30));
  groovePaint.setColorAt(0.6, QColor(255, 255, 255, 70));
  groovePaint.setColorAt(1.0, QColor(255, 255, 255, 0));
  p.setBrush(groovePaint);
  p.drawRect(QRectF(std::min(spineX + dir * hinge, spineX + dir * (hinge + 2 * groove)), 0,
                    2 * groove, h));

  // Edges: the top edge catches the light, the others fall off.
  p.fillRect(QRectF(0, 0, w, 1.5), QColor(255, 255, 255, 90));
  p.fillRect(QRectF(0, h - 1.5, w, 1.5), QColor(0, 0, 0, 70));
  p.fillRect(QRectF(spineOnLeft ? w - 1.2 : 0, 0, 1.2, h), QColor(0, 0, 0, 45));
  return shade;
}

// What "FRONT" and "BACK" show until a cover is put in: plain bookcloth.
QImage linen(QSize size, quint32 seed) {
  QImage cloth(size, QImage::Format_RGB32);
  QRandomGenerator random(seed);
  std::vector<int> threadX(size.width()), threadY(size.height());
  for (int& t : threadX) t = random.bounded(-4, 5);
  for (int& t : threadY) t = random.bounded(-4, 5);
  for (int y = 0; y < size.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(cloth.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      const int d = threadX[x] + threadY[y] + random.bounded(-2, 3);
      row[x] = qRgb(std::clamp(kLinen.red() + d, 0, 255), std::clamp(kLinen.green() + d, 0, 255),
                    std::clamp(kLinen.blue() + d, 0, 255));
    }
  }
  return cloth;
}

canvas::Layer layerOf(const QString& name, const QRect& rect, const QImage& picture) {
  canvas::Layer layer;
  layer.name = name;
  layer.left = rect.x();
  layer.top = rect.y();
  layer.width = rect.width();
  layer.height = rect.height();
  layer.picture = picture;
  return layer;
}

}  // namespace

double CoverAspect(int sizeClass) {
  switch (sizeClass) {
    case 0:
      return 301.0 / 221.0;
    case 1:
      return 1.0;
    case 2:
      return 221.0 / 301.0;
    default:
      return 0;
  }
}

QString BookMockupFileName(int sizeClass) {
  if (sizeClass < 0 || sizeClass > 2) return {};
  return QString::number(sizeClass) + QStringLiteral(".abt");
}

std::optional<canvas::LayeredImage> BuildBookMockup(int sizeClass) {
  if (CoverAspect(sizeClass) <= 0) return std::nullopt;
  const Scene scene = sceneOf(sizeClass);
  canvas::LayeredImage image;
  if (!image.newBlankImage(scene.canvas.width(), scene.canvas.height())) return std::nullopt;
  image.setBackgroundColor(QColor(255, 255, 255));
  // No picture: the background colour the cover code chooses shows around the books.
  image.setLayerPicture(0, QImage());

  const QRect whole(QPoint(0, 0), scene.canvas);
  image.addLayer(layerOf(QStringLiteral("BACKBOOK"), whole, bookBody(scene.canvas, scene.rear)));
  image.addLayer(layerOf(QStringLiteral("BACK"), scene.rear.cover,
                         linen(scene.rear.cover.size(), 11)));
  image.addLayer(layerOf(QStringLiteral("BACKSHADE"), scene.rear.cover,
                         coverShade(scene.rear.cover.size(), false, true)));
  image.addLayer(
      layerOf(QStringLiteral("FRONTBOOK"), whole, bookBody(scene.canvas, scene.front)));
  image.addLayer(layerOf(QStringLiteral("FRONT"), scene.front.cover,
                         linen(scene.front.cover.size(), 12)));
  image.addLayer(layerOf(QStringLiteral("FRONTSHADE"), scene.front.cover,
                         coverShade(scene.front.cover.size(), true, false)));
  return image;
}

bool WriteBookMockup(int sizeClass, const QString& path, QString* error) {
  const auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  const std::optional<canvas::LayeredImage> mockup = BuildBookMockup(sizeClass);
  if (!mockup) return fail(QStringLiteral("no book mock-up for size class %1").arg(sizeClass));
  QString encodeError;
  const QByteArray stream = canvas::encodeLayerStream(*mockup, kJpegQuality, &encodeError);
  if (stream.isEmpty()) return fail(QStringLiteral("%1: %2").arg(path, encodeError));
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) return fail(QStringLiteral("cannot create folder %1").arg(folder));
  if (!platform::writeFileAtomically(path, stream)) {
    return fail(QStringLiteral("cannot write %1").arg(path));
  }
  return true;
}

bool WriteBookMockups(const QString& folder, QString* error) {
  for (int sizeClass = 0; sizeClass <= 2; ++sizeClass) {
    if (!WriteBookMockup(sizeClass, QDir(folder).filePath(BookMockupFileName(sizeClass)), error)) {
      return false;
    }
  }
  return true;
}

}  // namespace vtl::authoring
