// The shared pixel pool: work that waits for other work of the pool ends
// even when every pool thread is taken by such waiters.
#include "canvas/pixel_pool.h"

#include <QFuture>
#include <QList>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace vtl::canvas;

namespace {

TEST(PixelPool, RunsEveryPartOnce) {
  for (const int count : {0, 1, 2, 7, 64}) {
    std::vector<std::atomic_int> runs(count);
    runOnPixelPool(count, [&](int i) { ++runs[i]; });
    for (int i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << count << " parts, part " << i;
  }
}

TEST(PixelPool, TasksThatSplitTheirWorkOnThePoolDoNotStarve) {
  // More tasks than threads, each splitting its work and waiting for the
  // parts, two levels deep: every thread waits while parts are queued.
  const int tasks = pixelPool().maxThreadCount() * 3;
  std::atomic_int leaves = 0;
  QList<QFuture<void>> futures;
  for (int t = 0; t < tasks; ++t) {
    futures.append(QtConcurrent::run(&pixelPool(), [&leaves] {
      runOnPixelPool(4, [&leaves](int) { runOnPixelPool(3, [&leaves](int) { ++leaves; }); });
    }));
  }
  for (QFuture<void>& future : futures) future.waitForFinished();
  EXPECT_EQ(leaves.load(), tasks * 4 * 3);
}

}  // namespace
