#pragma once
// The photo import's per-photo work (reading, digests, EXIF, thumbnails,
// re-encoding) runs on a thread pool a few photos ahead of the loop that
// applies the results. Results are applied on the calling thread and in list
// order, so the lists the user sees only ever change on one thread and in the
// order of the files; the caller checks Cancel before each photo it applies.
//
// On Cancel the photos not yet started are dropped, the ones already running
// are waited for (at most one photo's work per thread), and the function
// returns: the stop comes within one photo.
#include "canvas/pixel_pool.h"
#include "platform/progress.h"

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>

namespace vtl::jobs {

// Runs work(i, stop) for i in [0, count) on canvas::pixelPool() and apply(i,
// result) on the calling thread in increasing i. Before each apply, when
// progress.cancelRequested() is true, the rest is abandoned. `stop` tells
// running work to end early. Returns the number of results applied.
template <typename Result>
int RunInListOrder(int count, const std::function<Result(int, const std::atomic_bool&)>& work,
                   const std::function<void(int, Result&&)>& apply,
                   const platform::Progress& progress) {
  if (count <= 0) return 0;
  QThreadPool& pool = canvas::pixelPool();
  // Enough in flight to keep every thread busy while the caller applies.
  const int ahead = std::max(2, pool.maxThreadCount() * 2);
  std::atomic_bool stop = false;
  std::deque<QFuture<Result>> running;
  int next = 0;
  auto fill = [&] {
    while (next < count && int(running.size()) < ahead) {
      const int index = next++;
      running.push_back(QtConcurrent::run(&pool, [&work, &stop, index] { return work(index, stop); }));
    }
  };
  int applied = 0;
  for (int i = 0; i < count; ++i) {
    if (progress.cancelRequested()) break;
    fill();
    QFuture<Result> future = std::move(running.front());
    running.pop_front();
    // Waiting on a task that has not started runs it on this thread, so a
    // caller on a pool thread cannot starve.
    future.waitForFinished();
    if (progress.cancelRequested()) break;
    apply(i, future.takeResult());
    ++applied;
  }
  stop = true;
  for (QFuture<Result>& future : running) future.waitForFinished();
  return applied;
}

}  // namespace vtl::jobs
