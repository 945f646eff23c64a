#pragma once
// Decoding photos into the photo cache on a thread pool before they are asked
// for. Whoever needs a photo calls decodePhoto with the same size as usual: it
// finds the picture cached, or waits for the decode already under way, so a
// photo is never decoded twice and the pixels are the same either way. The
// decodes run on the shared pixel pool unless another pool is given (tests).
#include "canvas/pixel_pool.h"

#include <QSize>
#include <QString>
#include <QFuture>
#include <QList>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace vtl::canvas {

class PhotoDecodeAhead {
 public:
  explicit PhotoDecodeAhead(QThreadPool* pool = &pixelPool());
  // Drops the decodes not started and waits for the running ones (at most one
  // photo per thread of the pool). Safe on a pool thread: a queued decode is
  // taken out of the queue and ends at once.
  ~PhotoDecodeAhead();
  PhotoDecodeAhead(const PhotoDecodeAhead&) = delete;
  PhotoDecodeAhead& operator=(const PhotoDecodeAhead&) = delete;

  // Queues decodePhoto(path, minSize) to keep its result in the cache.
  void add(const QString& path, QSize minSize);
  // Cancel: drops the decodes not started yet, and any added later.
  void dropPending();

 private:
  QThreadPool* m_pool;
  std::shared_ptr<std::atomic_bool> m_dropped = std::make_shared<std::atomic_bool>(false);
  QList<QFuture<void>> m_queued;
};

}  // namespace vtl::canvas
