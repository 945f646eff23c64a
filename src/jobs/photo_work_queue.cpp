/*
 * Creates, on first use, one process-wide thread pool with as many threads as the machine
 * suggests, and at least one.
 */
#include "jobs/photo_work_queue.h"

#include <QThread>

namespace vtl::jobs {

QThreadPool& photoWorkPool() {
  static QThreadPool* pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    return p;
  }();
  return *pool;
}

}  // namespace vtl::jobs
