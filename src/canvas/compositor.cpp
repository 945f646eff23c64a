#include "canvas/compositor.h"

#include "canvas/picture_resampler.h"
#include "canvas/pixel_pool.h"
#include "canvas/scaled_picture_cache.h"

#include <QFont>
#include <QFuture>
#include <QGuiApplication>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <array>
#include <cmath>
#include <cstring>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace vtl::canvas {
namespace {

// Output pictures larger than this are refused (1 GiB of pixels).
constexpr qint64 kMaxOutputPixels = qint64(1) << 28;
// A layer part of at least this many output pixels per thread is resampled
// on several threads of the pixel pool, at most kMaxThreads.
constexpr qint64 kPixelsPerThread = 256 * 1024;
constexpr int kMaxThreads = 4;
// Rows resampled at a time when a layer is blended rather than written: a
// strip of about 256 KiB stays in the cache between resampling and blending.
constexpr qint64 kStripPixels = 64 * 1024;

// The shared output grid: canvas coordinate c lands on edge floor(c s + 1/2).
struct Grid {
  double scale = 1.0;

  int edge(double c) const { return static_cast<int>(std::floor(c * scale + 0.5)); }
  QRect map(const QRect& r) const {
    const int left = edge(r.left());
    const int top = edge(r.top());
    return QRect(left, top, edge(double(r.left()) + r.width()) - left,
                 edge(double(r.top()) + r.height()) - top);
  }
};

// The colour of a picture whose pixels are all the same opaque colour, or an
// invalid colour. Remembered by the picture's cache key (which changes with
// any write), so a background of one colour is scanned once, not per render.
QColor uniformColor(const QImage& picture) {
  if (picture.format() != QImage::Format_RGB32) return {};
  struct Memo {
    qint64 key = 0;
    QRgb color = 0;
    bool uniform = false;
  };
  static std::mutex mutex;
  static std::array<Memo, 8> memo;
  static size_t next = 0;
  const qint64 key = picture.cacheKey();
  {
    std::lock_guard lock(mutex);
    for (const Memo& m : memo) {
      if (m.key == key) return m.uniform ? QColor::fromRgb(m.color) : QColor();
    }
  }
  const QRgb first = reinterpret_cast<const QRgb*>(picture.constScanLine(0))[0];
  bool uniform = true;
  for (int y = 0; y < picture.height() && uniform; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      if (row[x] != first) {
        uniform = false;
        break;
      }
    }
  }
  std::lock_guard lock(mutex);
  memo[next] = {key, first, uniform};
  next = (next + 1) % memo.size();
  return uniform ? QColor::fromRgb(first) : QColor();
}

// Runs `fetch` for 0, 1, ... n - 1 on a pool task, one call at a time and in
// order, keeping at most one fetched picture that has not been taken yet, so
// memory holds the picture being drawn and the next one. When the task has
// not started (every pool thread busy, e.g. this render runs on the pool
// itself), take() fetches on the caller's thread instead of waiting for it.
class PictureFetcher {
 public:
  PictureFetcher(size_t count, std::function<QImage(size_t)> fetch)
      : m_results(count), m_ready(count, false), m_fetch(std::move(fetch)) {
    m_worker = QtConcurrent::run(&pixelPool(), [this] { run(); });
  }
  ~PictureFetcher() {
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_changed.notify_all();
    // A task not started yet is run here, sees m_stop and ends.
    m_worker.waitForFinished();
  }

  // The picture of `k`, once fetched; taken in order.
  QImage take(size_t k) {
    std::unique_lock lock(m_mutex);
    while (!m_ready[k]) {
      // Nobody is fetching, so k is next: no need to wait for the worker.
      if (!m_fetching) {
        fetchNext(lock);
      } else {
        m_changed.wait(lock);
      }
    }
    QImage picture = std::move(m_results[k]);
    if (!picture.isNull()) --m_waiting;
    lock.unlock();
    m_changed.notify_all();
    return picture;
  }

 private:
  void run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_changed.wait(lock, [&] {
        return m_stop || m_next >= m_results.size() || (!m_fetching && m_waiting < 1);
      });
      if (m_stop || m_next >= m_results.size()) return;
      fetchNext(lock);
    }
  }

  // Fetches the next picture, with the lock released meanwhile; m_fetching
  // keeps the calls one at a time.
  void fetchNext(std::unique_lock<std::mutex>& lock) {
    const size_t k = m_next++;
    m_fetching = true;
    lock.unlock();
    QImage picture = m_fetch(k);
    lock.lock();
    m_fetching = false;
    if (!picture.isNull()) ++m_waiting;
    m_results[k] = std::move(picture);
    m_ready[k] = true;
    m_changed.notify_all();
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<QImage> m_results;
  std::vector<char> m_ready;
  size_t m_next = 0;        // the next picture to fetch
  bool m_fetching = false;  // a fetch is under way
  int m_waiting = 0;        // fetched pictures not yet taken
  bool m_stop = false;
  std::function<QImage(size_t)> m_fetch;
  QFuture<void> m_worker;
};

class Compositor {
 public:
  Compositor(const LayeredImage& image, const RenderRequest& request)
      : m_image(image), m_request(request), m_grid{request.scale} {}

  QImage render();

 private:
  // A layer of which something is visible: where it lands on the output.
  struct Placement {
    int index = 0;
    QRect layerOut;  // the whole layer on the grid
    QRect visible;   // the part of it inside the output and its clip
  };
  std::optional<Placement> place(int index) const;
  void drawLayer(const Placement& placement, QImage picture);
  QImage keptScaledPart(const QImage& picture, QSize scaledSize, const QRect& part, bool opaque,
                        QPoint* offset);
  void resampleInto(const QImage& picture, QSize scaledSize, const QRect& part, QPoint at);
  void resampleBands(const QImage& source, QSize scaledSize, const QRect& part, uchar* target,
                     qsizetype bytesPerLine) const;
  void ensureBackground(const QRect& firstDrawn, bool firstIsOpaque);
  void drawObjects();
  void drawObject(const DrawingObject& object);

  const LayeredImage& m_image;
  const RenderRequest& m_request;
  Grid m_grid;
  QImage m_out;
  uchar* m_bits = nullptr;
  qsizetype m_bytesPerLine = 0;
  QRect m_outRect;  // the output picture on the grid
  QPainter m_painter;
  bool m_filled = false;
  // Threads for resampling a large layer: one less while a worker fetches
  // pictures, so the two do not compete for the same cores.
  int m_bandThreads = std::clamp(pixelPool().maxThreadCount(), 1, kMaxThreads);
};

QImage Compositor::render() {
  const double scale = m_request.scale;
  if (!(scale > 0) || !std::isfinite(scale)) return {};
  const QRect source = m_request.source.isEmpty()
                           ? QRect(0, 0, m_image.width(), m_image.height())
                           : m_request.source;
  const double width = std::max(1.0, std::round(source.width() * scale));
  const double height = std::max(1.0, std::round(source.height() * scale));
  if (width * height > double(kMaxOutputPixels)) return {};
  m_out = QImage(int(width), int(height),
                 m_request.transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  if (m_out.isNull()) return {};
  // Taken before any painter exists; the painter writes to the same buffer.
  m_bits = m_out.bits();
  m_bytesPerLine = m_out.bytesPerLine();
  m_outRect = QRect(QPoint(m_grid.edge(source.left()), m_grid.edge(source.top())), m_out.size());
  m_painter.begin(&m_out);
  std::vector<Placement> placements;
  for (int i = 0; i < m_image.layerCount(); ++i) {
    if (const std::optional<Placement> placement = place(i)) placements.push_back(*placement);
  }
  const auto pictureOf = [this](const Placement& placement) {
    return m_request.pictureOf(placement.index, placement.layerOut.size());
  };
  if (m_request.pictureOf && m_request.pictureOfInBackground && placements.size() > 1) {
    // The pictures are fetched (decoded, typically) on a worker while the
    // layers before them are drawn; the calls still come one at a time, in
    // order. At most one picture waits ahead of the one being drawn.
    PictureFetcher fetcher(placements.size(), [&](size_t k) { return pictureOf(placements[k]); });
    m_bandThreads = std::max(1, m_bandThreads - 1);
    for (size_t k = 0; k < placements.size(); ++k) drawLayer(placements[k], fetcher.take(k));
  } else {
    for (const Placement& placement : placements) {
      drawLayer(placement, m_request.pictureOf ? pictureOf(placement) : QImage());
    }
  }
  ensureBackground(QRect(), false);
  if (m_request.drawObjects) drawObjects();
  m_painter.end();
  return std::move(m_out);
}

// Fills the output with the background colour before the first layer is
// drawn, unless that layer covers all of it opaquely.
void Compositor::ensureBackground(const QRect& firstDrawn, bool firstIsOpaque) {
  if (m_filled) return;
  m_filled = true;
  if (firstIsOpaque && firstDrawn.contains(m_outRect)) return;
  m_out.fill(m_request.transparent ? QColor(Qt::transparent) : m_image.backgroundColor());
}

std::optional<Compositor::Placement> Compositor::place(int index) const {
  const Layer& layer = m_image.layer(index);
  if (!layer.visible || layer.transparency <= 0 || layer.width <= 0 || layer.height <= 0) {
    return std::nullopt;
  }
  Placement placement{index, m_grid.map(layer.rect()), QRect()};
  if (placement.layerOut.isEmpty()) return std::nullopt;
  placement.visible = placement.layerOut.intersected(m_outRect);
  if (placement.visible.isEmpty()) return std::nullopt;
  if (m_request.clipOf) {
    if (const std::optional<QRect> clip = m_request.clipOf(index)) {
      placement.visible = placement.visible.intersected(m_grid.map(*clip));
      if (placement.visible.isEmpty()) return std::nullopt;
    }
  }
  return placement;
}

void Compositor::drawLayer(const Placement& placement, QImage picture) {
  const Layer& layer = m_image.layer(placement.index);
  const QRect& layerOut = placement.layerOut;
  const QRect& visible = placement.visible;
  // A picture from pictureOf is a one-off (a print's photo): not kept scaled.
  const bool ownPicture = picture.isNull();
  if (ownPicture) picture = layer.picture;
  if (picture.isNull()) return;

  const int opacity = std::min(layer.transparency, 255);
  const bool opaque = opacity == 255 && !picture.hasAlphaChannel();
  ensureBackground(visible, opaque);
  const QPoint at = visible.topLeft() - m_outRect.topLeft();
  // The visible part within the layer's scaled picture.
  const QRect part = visible.translated(-layerOut.topLeft());

  if (const QColor color = uniformColor(picture); color.isValid()) {
    if (opacity == 255) {
      m_painter.fillRect(QRect(at, visible.size()), color);
    } else {
      m_painter.setOpacity(opacity / 255.0);
      m_painter.fillRect(QRect(at, visible.size()), color);
      m_painter.setOpacity(1.0);
    }
    return;
  }
  if (picture.size() == layerOut.size()) {
    // Already the right size: drawn straight from the picture.
    m_painter.setOpacity(opacity / 255.0);
    m_painter.drawImage(at, picture, part);
    m_painter.setOpacity(1.0);
    return;
  }
  QPoint offset;
  const bool keep = ownPicture && m_request.keepScaledPictures;
  if (const QImage scaled = keep ? keptScaledPart(picture, layerOut.size(), part, opaque, &offset)
                                 : QImage();
      !scaled.isNull()) {
    const QRect from(offset, part.size());
    if (opaque) {
      const qsizetype rowBytes = qsizetype(part.width()) * 4;
      for (int y = 0; y < part.height(); ++y) {
        std::memcpy(m_bits + (at.y() + y) * m_bytesPerLine + qsizetype(at.x()) * 4,
                    scaled.constScanLine(from.top() + y) + qsizetype(from.left()) * 4, rowBytes);
      }
    } else {
      m_painter.setOpacity(opacity / 255.0);
      m_painter.drawImage(at, scaled, from);
      m_painter.setOpacity(1.0);
    }
    return;
  }
  if (opaque) {
    // Opaque and fully covering: resampled straight into the output, in
    // bands of rows on several threads when the part is large (each band
    // has exactly the pixels the whole would have there).
    resampleInto(picture, layerOut.size(), part, at);
    return;
  }
  PictureResampler resampler(picture, layerOut.size(), part);
  if (resampler.part().isEmpty()) return;
  const int stripRows = static_cast<int>(std::clamp<qint64>(kStripPixels / part.width(), 1, part.height()));
  QImage strip(part.width(), stripRows,
               picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                         : QImage::Format_RGB32);
  if (strip.isNull()) return;
  m_painter.setOpacity(opacity / 255.0);
  for (int y = 0; resampler.rowsLeft() > 0;) {
    const int rows = resampler.readRows(strip.bits(), strip.bytesPerLine(), stripRows);
    m_painter.drawImage(at + QPoint(0, y), strip, QRect(0, 0, part.width(), rows));
    y += rows;
  }
  m_painter.setOpacity(1.0);
}

// The picture converted for resampling straight into the output.
QImage opaqueSource(const QImage& picture) {
  QImage source = picture;
  if (source.format() != QImage::Format_RGB32 && source.format() != QImage::Format_ARGB32_Premultiplied) {
    source.convertTo(source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                              : QImage::Format_RGB32);
  }
  return source;
}

// The visible part of a layer's own picture, scaled, from the kept scaled
// pictures or made and kept now; null when it is too large to keep. The
// pixels are those drawLayer would write or draw without it: the converted
// source when opaque, else the picture as it is, in the strip's format.
QImage Compositor::keptScaledPart(const QImage& picture, QSize scaledSize, const QRect& part,
                                  bool opaque, QPoint* offset) {
  QRect cachedPart;
  if (QImage kept = findScaledPicture(picture.cacheKey(), scaledSize, part, &cachedPart); !kept.isNull()) {
    *offset = part.topLeft() - cachedPart.topLeft();
    return kept;
  }
  if (!isScaledPictureKept(qint64(part.width()) * part.height() * 4)) return {};
  const QImage source = opaque ? opaqueSource(picture) : picture;
  QImage scaled(part.size(), opaque || !picture.hasAlphaChannel() ? QImage::Format_RGB32
                                                                   : QImage::Format_ARGB32_Premultiplied);
  if (scaled.isNull()) return {};
  resampleBands(source, scaledSize, part, scaled.bits(), scaled.bytesPerLine());
  keepScaledPicture(picture.cacheKey(), scaledSize, part, scaled);
  *offset = QPoint(0, 0);
  return scaled;
}

void Compositor::resampleInto(const QImage& picture, QSize scaledSize, const QRect& part,
                              QPoint at) {
  // Converted once here rather than once per band.
  resampleBands(opaqueSource(picture), scaledSize, part,
                m_bits + at.y() * m_bytesPerLine + qsizetype(at.x()) * 4, m_bytesPerLine);
}

// Resamples `part` into `target` in bands of rows on the pixel pool when the
// part is large (each band has exactly the pixels the whole would have there).
void Compositor::resampleBands(const QImage& source, QSize scaledSize, const QRect& part,
                               uchar* target, qsizetype bytesPerLine) const {
  const qint64 pixels = qint64(part.width()) * part.height();
  const int bands = static_cast<int>(std::clamp<qint64>(
      std::min<qint64>(pixels / kPixelsPerThread, part.height() / 16), 1,
      m_bandThreads));
  runOnPixelPool(bands, [&](int index) {
    const int top = part.height() * index / bands;
    const int bottom = part.height() * (index + 1) / bands;
    PictureResampler resampler(source, scaledSize,
                               QRect(part.left(), part.top() + top, part.width(), bottom - top));
    resampler.readRows(target + top * bytesPerLine, bytesPerLine, bottom - top);
  });
}

// Drawing objects.

int intProperty(const DrawingObject& object, const char* key, int fallback) {
  bool ok = false;
  const int value = object.property(QString::fromLatin1(key)).trimmed().toInt(&ok);
  return ok ? value : fallback;
}

QColor colorProperty(const DrawingObject& object, const char* key, QColor fallback) {
  const QColor color = colorFromRgbText(object.property(QString::fromLatin1(key)));
  return color.isValid() ? color : fallback;
}

Qt::PenStyle penStyleOf(int code) {
  switch (code) {
    case 1:
      return Qt::DashLine;
    case 2:
      return Qt::DotLine;
    case 3:
      return Qt::DashDotLine;
    case 4:
      return Qt::DashDotDotLine;
    case 5:
      return Qt::NoPen;
    default:  // 0 solid, 6 solid inside the frame
      return Qt::SolidLine;
  }
}

void Compositor::drawObjects() {
  for (const DrawingObject& object : m_image.objects()) drawObject(object);
}

void Compositor::drawObject(const DrawingObject& object) {
  if (object.property(QStringLiteral("VISIBLE")).trimmed() == QLatin1String("0")) return;
  const int kind = intProperty(object, "KIND", 0);
  if (kind != 2 && kind != 6) return;
  const double scale = m_grid.scale;
  const QRectF rect(intProperty(object, "LEFT", 0) * scale - m_outRect.left(),
                    intProperty(object, "TOP", 0) * scale - m_outRect.top(),
                    intProperty(object, "WIDTH", 0) * scale, intProperty(object, "HEIGHT", 0) * scale);
  if (rect.width() <= 0 || rect.height() <= 0) return;
  const int opacity = std::clamp(intProperty(object, "TRANSPARENCY", 255), 0, 255);
  if (opacity == 0) return;

  const int penCode = intProperty(object, "PENSTYLE", 0);
  const Qt::PenStyle penStyle = penStyleOf(penCode);
  // At least one output pixel, so a guide stays visible when zoomed out.
  const double penWidth =
      penStyle == Qt::NoPen ? 0.0 : std::max(1.0, intProperty(object, "PENWIDTH", 1) * scale);
  QPen pen(colorProperty(object, "PENCOLOR", Qt::black), penWidth, penStyle, Qt::FlatCap, Qt::MiterJoin);
  const bool fill = intProperty(object, "BRUSHSTYLE", 1) == 0;
  const QColor brushColor = colorProperty(object, "BRUSHCOLOR", Qt::white);
  const QString text = kind == 6 ? object.property(QStringLiteral("TEXT")) : QString();
  const bool drawText = !text.isEmpty() && qGuiApp != nullptr;

  // The pen is centred on the outline, or wholly inside it for style 6.
  const QRectF outline = penCode == 6 ? rect.adjusted(penWidth / 2, penWidth / 2, -penWidth / 2, -penWidth / 2)
                                      : rect;
  const QRect bounds = outline.adjusted(-penWidth, -penWidth, penWidth, penWidth)
                           .toAlignedRect()
                           .intersected(QRect(QPoint(0, 0), m_out.size()));
  if (bounds.isEmpty()) return;

  // Parts of a half-transparent object are composed first and blended as
  // one, so where the pen crosses the fill the colours do not add up.
  const int parts = int(fill) + int(penStyle != Qt::NoPen) + int(drawText);
  QImage layer;
  QPainter layerPainter;
  QPainter* painter = &m_painter;
  if (opacity < 255 && parts > 1) {
    layer = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) return;
    layer.fill(Qt::transparent);
    layerPainter.begin(&layer);
    layerPainter.translate(-bounds.topLeft());
    painter = &layerPainter;
  } else {
    m_painter.setOpacity(opacity / 255.0);
  }
  painter->save();
  painter->setClipRect(bounds);
  if (fill) painter->fillRect(outline, brushColor);
  if (penStyle != Qt::NoPen) {
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(outline);
  }
  if (drawText) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(std::max(1, int(std::lround(std::abs(intProperty(object, "FONTHEIGHT", 16)) * scale))));
    font.setBold(intProperty(object, "FONTBOLD", 0) != 0);
    font.setUnderline(intProperty(object, "FONTUNDERLINE", 0) != 0);
    painter->setFont(font);
    painter->setPen(pen.color());
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    int align = Qt::AlignLeft;
    switch (intProperty(object, "TEXTALIGN", 0)) {
      case 1:
        align = Qt::AlignRight;
        break;
      case 2:
        align = Qt::AlignHCenter;
        break;
    }
    const double inset = penWidth;
    painter->drawText(outline.adjusted(inset, inset, -inset, -inset),
                      align | Qt::AlignVCenter | Qt::TextWordWrap, text);
  }
  painter->restore();
  if (painter == &layerPainter) {
    layerPainter.end();
    m_painter.setOpacity(opacity / 255.0);
    m_painter.drawImage(bounds.topLeft(), layer);
  }
  m_painter.setOpacity(1.0);
}

}  // namespace

QImage RenderLayeredImage(const LayeredImage& image, const RenderRequest& request) {
  Compositor compositor(image, request);
  return compositor.render();
}

}  // namespace vtl::canvas
