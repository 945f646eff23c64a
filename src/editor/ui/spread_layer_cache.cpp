/*
 * Turns a layered spread into the pictures the canvas view paints, off the interface thread, and
 * hands back only the newest result. request and the queued completion both run on the cache's own
 * thread, and they are the only code that touches m_running and m_waiting. start runs compose on
 * the pixel pool and posts the answer back with a queued call. If a job is waiting by then, it
 * starts at once and the finished pictures are dropped; otherwise ready is emitted.
 */
#include "editor/ui/spread_layer_cache.h"

#include "canvas/compositor.h"
#include "canvas/pixel_pool.h"
#include "editor/frames.h"
#include "editor/spread_render.h"

#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace vtl::editor::ui {
namespace {

// `image` with only the layers in [first, last] left visible.
canvas::LayeredImage onlyLayers(canvas::LayeredImage image, int first, int last) {
  // The image arrives as a copy, so hiding layers leaves the caller's spread untouched.
  for (int i = 0; i < image.layerCount(); ++i) {
    if (i < first || i > last) image.setLayerVisible(i, false);
  }
  return image;
}

// The tiles of a transparent picture that hold something: a repaint draws
// only those, not the clear rest.
std::vector<QRect> nonClearTiles(const QImage& picture) {
  // Example: a 300×200 picture gives columns at 0, 128 and 256 (the last 44 wide) and rows at 0
  // and 128 (the last 72 high), so at most six tiles.
  constexpr int kTile = 128;
  std::vector<QRect> tiles;
  for (int top = 0; top < picture.height(); top += kTile) {
    for (int left = 0; left < picture.width(); left += kTile) {
      const QRect tile = QRect(left, top, kTile, kTile).intersected(picture.rect());
      bool clear = true;
      for (int y = tile.top(); y <= tile.bottom() && clear; ++y) {
        // Each scan line is read as QRgb, so the picture must use 32 bits per pixel. Scanning a
        // tile stops at its first pixel with an alpha above 0.
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = tile.left(); x <= tile.right(); ++x) {
          if (qAlpha(row[x]) != 0) {
            clear = false;
            break;
          }
        }
      }
      if (!clear) tiles.push_back(tile);
    }
  }
  return tiles;
}

}  // namespace

SpreadLayerCache::SpreadLayerCache(QObject* parent) : QObject(parent) {
  // Registered so that the ready signal's argument can travel through queued connections.
  qRegisterMetaType<SpreadPictures>("vtl::editor::ui::SpreadPictures");
}

// The pool's task captures this, so the destructor blocks until the composition under way has
// ended.
SpreadLayerCache::~SpreadLayerCache() { m_future.waitForFinished(); }

SpreadPictures SpreadLayerCache::compose(const canvas::LayeredImage& image, double scale,
                                         QRect source, int lifted) {
  SpreadPictures pictures;
  pictures.image = image;
  pictures.scale = scale;
  pictures.source = source;
  const std::vector<std::optional<QRect>> clips = FrameClipRects(image);
  canvas::RenderRequest request;
  request.scale = scale;
  request.source = source;
  // A layer past the end of the clip list has no clip.
  request.clipOf = [&clips](int layer) -> std::optional<QRect> {
    return layer >= 0 && layer < static_cast<int>(clips.size()) ? clips[layer] : std::nullopt;
  };
  const int content = ContentLayer(lifted);
  // Without a lifted frame, or when its content layer does not exist, one picture of every layer
  // is made, and above and moving stay null.
  if (lifted < 1 || !image.isLayer(content)) {
    request.drawObjects = true;
    pictures.below = canvas::RenderLayeredImage(image, request);
    return pictures;
  }
  pictures.lifted = lifted;
  const int top = image.layerCount() - 1;
  // The content layer is left out of both below and above, so painting moving between them shows
  // it exactly once.
  pictures.below = canvas::RenderLayeredImage(onlyLayers(image, 0, content - 1), request);
  request.transparent = true;
  request.drawObjects = true;
  pictures.above = canvas::RenderLayeredImage(onlyLayers(image, content + 1, top), request);
  pictures.aboveParts = nonClearTiles(pictures.above);
  pictures.movingRect = image.layerRect(content);
  pictures.movingClip = clips[content];
  const canvas::Layer& layer = image.layer(content);
  if (layer.visible && !layer.picture.isNull() && !pictures.movingRect.isEmpty()) {
    // The whole layer, since a pan brings parts of it into its box.
    request.drawObjects = false;
    // No frame clip and no objects are used here; the frame box is kept in movingClip for the
    // painter instead.
    request.clipOf = nullptr;
    request.source = pictures.movingRect;
    pictures.moving = canvas::RenderLayeredImage(onlyLayers(image, content, content), request);
    // Only the layer's own pixels on the output grid (the picture may be a
    // pixel larger), so an opaque photo can be copied when painted, not
    // blended.
    const auto edge = [scale](double c) { return int(std::floor(c * scale + 0.5)); };
    const QRect& r = pictures.movingRect;
    // Example: at scale 0.5, a layer at x 3 that is 10 wide has edges at floor(1.5+0.5)=2 and
    // floor(6.5+0.5)=7, so it owns 5 pixels, and a 6-pixel render is cut down to 5.
    const QRect own(0, 0, edge(double(r.left()) + r.width()) - edge(r.left()),
                    edge(double(r.top()) + r.height()) - edge(r.top()));
    if (own.size() != pictures.moving.size()) pictures.moving = pictures.moving.copy(own);
    // A transparency of 255 on a picture without alpha means the layer is opaque, so it is stored
    // without an alpha channel.
    if (layer.transparency == 255 && !layer.picture.hasAlphaChannel()) {
      pictures.moving.convertTo(QImage::Format_RGB32);
    }
  }
  return pictures;
}

void SpreadLayerCache::request(const canvas::LayeredImage& image, double scale, QRect source,
                               int lifted) {
  Job job{image, scale, source, lifted};
  if (m_running) {
    // Only the newest request waits; any job that was already waiting is discarded.
    m_waiting = std::move(job);
    return;
  }
  start(std::move(job));
}

void SpreadLayerCache::start(Job job) {
  m_running = true;
  // compose works only on the job's own copies. Using this as the context of invokeMethod puts the
  // completion on the cache's thread.
  m_future = QtConcurrent::run(&canvas::pixelPool(), [this, job = std::move(job)] {
    SpreadPictures pictures = compose(job.image, job.scale, job.source, job.lifted);
    QMetaObject::invokeMethod(
        this,
        [this, pictures = std::move(pictures)] {
          m_running = false;
          if (m_waiting) {
            // A newer spread or scale is wanted: this answer is already old.
            Job next = std::move(*m_waiting);
            m_waiting.reset();
            start(std::move(next));
            return;
          }
          emit ready(pictures);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace vtl::editor::ui
