/*
 * Creates the process-wide pixel pool once, with the ideal thread count but at least one thread,
 * and never deletes it. It also splits indexed work over that pool, with the caller running part 0
 * itself.
 */
#include "canvas/pixel_pool.h"

#include <QFuture>
#include <QList>
#include <QThread>
#include <QtConcurrent/qtconcurrenttask.h>

#include <algorithm>

namespace vtl::canvas {

QThreadPool& pixelPool() {
  static QThreadPool* pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    return p;
  }();
  return *pool;
}

void runOnPixelPool(int count, const std::function<void(int)>& part) {
  if (count <= 0) return;
  QList<QFuture<void>> others;
  others.reserve(count - 1);
  for (int i = 1; i < count; ++i) {
    // part is captured by reference; that holds because every future is waited for before the
    // function returns.
    others.append(QtConcurrent::task([&part, i] { part(i); })
                      .onThreadPool(pixelPool())
                      .withPriority(kUrgentPixelWork)
                      .spawn());
  }
  part(0);
  // Steals the parts not started yet (see the header).
  for (QFuture<void>& future : others) future.waitForFinished();
}

}  // namespace vtl::canvas
