#pragma once
// The one thread pool for the program's pixel work: decoding ahead, the photo
// import's per-photo work, the compositor's bands and picture fetching, the
// picture loader. One thread per core. Not Qt's global pool, which Qt's own
// smooth scaling uses: a scale must not queue behind our decodes.
//
// Waiting inside the pool. A task on the pool may wait for other tasks of
// the pool (a render started on a pool thread splits a layer into bands; an
// album check reads pages on the pool while each read may queue decodes).
// With every thread busy waiting, tasks still queued would never start. So
// every wait here is on a QFuture made by QtConcurrent on this pool, and
// QFuture::waitForFinished() (and result()) takes a task that has not started
// out of the queue and runs it on the waiting thread. A wait therefore ends
// even when the pool has no free thread; it only loses the parallelism.
// Waits on something that is not a pool task (PictureFetcher below in the
// compositor) run the work themselves when no one has started it.
#include <QThreadPool>

#include <functional>

namespace vtl::canvas {

QThreadPool& pixelPool();

// Priority of work that a caller is waiting for right now (the bands of the
// layer being drawn), ahead of work done ahead of need (decodes ahead).
inline constexpr int kUrgentPixelWork = 1;

// Runs part(0) ... part(count - 1) and returns once all have run: part(0) on
// the calling thread, the others on the pool, urgently. Any part the pool has
// not started when the caller is done with its own is run by the caller, so
// this may be called from a pool thread.
void runOnPixelPool(int count, const std::function<void(int)>& part);

}  // namespace vtl::canvas
