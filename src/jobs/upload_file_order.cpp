/*
 * Runs make on the pixel pool through a sliding window of futures, never more in flight than the
 * pool has threads, and takes the results from the front of the deque on the calling thread, so
 * take sees them in index order even when they finish out of order. A shared stop flag turns tasks
 * that start after the loop has ended into empty results, and the closing wait keeps the captured
 * locals alive until every task has returned.
 */
#include "jobs/upload_file_order.h"

#include "canvas/pixel_pool.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <deque>

namespace vtl::jobs {

InOrderEnd MakeInOrder(int count, const std::function<UploadPictures(int)>& make,
                       const std::function<bool(int, UploadPictures&&)>& take,
                       const platform::Progress& progress, QString& error) {
  QThreadPool& pool = canvas::pixelPool();
  // At least one, so that with a pool reporting no threads fill still queues a task and
  // running.front() below has an element.
  const int inFlight = std::max(1, pool.maxThreadCount());
  std::atomic_bool stop{false};
  std::deque<QFuture<UploadPictures>> running;
  int next = 0;
  const auto fill = [&] {
    while (next < count && static_cast<int>(running.size()) < inFlight) {
      const int index = next++;
      running.push_back(QtConcurrent::run(&pool, [&make, &stop, index] {
        // A task that starts only after stop is set makes nothing; its empty result is never
        // taken.
        return stop.load() ? UploadPictures{} : make(index);
      }));
    }
  };
  InOrderEnd end = InOrderEnd::Done;
  for (int i = 0; i < count; ++i) {
    if (progress.cancelRequested()) {
      end = InOrderEnd::Cancelled;
      break;
    }
    fill();
    QFuture<UploadPictures> future = std::move(running.front());
    running.pop_front();
    // A task the pool has not started yet is run here, on this thread.
    future.waitForFinished();
    UploadPictures pictures = future.takeResult();
    if (!pictures.error.isEmpty()) {
      error = pictures.error;
      end = InOrderEnd::Failed;
      break;
    }
    if (!take(i, std::move(pictures))) {
      end = InOrderEnd::Failed;
      break;
    }
  }
  stop = true;
  // The tasks hold make and stop by reference, so they must all end before this frame is left.
  for (QFuture<UploadPictures>& future : running) future.waitForFinished();
  return end;
}

}  // namespace vtl::jobs
