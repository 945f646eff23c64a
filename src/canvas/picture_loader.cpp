/*
 * Runs decodePhoto requests on a thread pool and answers each one on the loader's thread through a
 * queued call. m_pending lists the open requests for each path. Each request has a ticket and a
 * shared dropped flag, which a worker checks before and after decoding. deliver() answers only a
 * ticket that is still listed. The shared Link outlives the loader, so a worker that finishes late
 * posts nothing once the destructor has cleared it.
 */
#include "canvas/picture_loader.h"

#include "canvas/photo_decoder.h"

#include <QThreadPool>

#include <mutex>

namespace vtl::canvas {

// Shared by the loader and every queued task; its mutex orders post() against the destructor
// clearing loader.
struct PictureLoader::Link {
  std::mutex mutex;
  PictureLoader* loader = nullptr;

  // Queues deliver() to the loader's thread. Held under the mutex, so the
  // loader cannot be destroyed in between; an answer queued before it is
  // destroyed is discarded with the loader's posted events.
  void post(const QString& path, QSize minSize, quint64 ticket, const QImage& picture) {
    std::lock_guard lock(mutex);
    if (!loader) return;
    PictureLoader* target = loader;
    QMetaObject::invokeMethod(
        target, [target, path, minSize, ticket, picture] { target->deliver(path, minSize, ticket, picture); },
        Qt::QueuedConnection);
  }
};

PictureLoader::PictureLoader(QThreadPool* pool, QObject* parent)
    : QObject(parent), m_pool(pool), m_link(std::make_shared<Link>()) {
  m_link->loader = this;
}

PictureLoader::~PictureLoader() {
  {
    std::lock_guard lock(m_link->mutex);
    // Cleared before cancelAll, so a worker already past its dropped check can no longer post to
    // this object.
    m_link->loader = nullptr;
  }
  cancelAll();
}

void PictureLoader::request(const QString& path, QSize minSize) {
  QList<Pending>& requests = m_pending[path];
  for (qsizetype i = 0; i < requests.size(); ++i) {
    if (requests[i].minSize == minSize) {
      // The superseded task skips its decode or its post; deliver would reject it anyway, since
      // its ticket is gone.
      requests[i].dropped->store(true);
      requests.removeAt(i);
      break;
    }
  }
  const Pending pending{minSize, m_nextTicket++, std::make_shared<std::atomic_bool>(false)};
  requests.append(pending);

  // Even a cache hit goes through post(), so loaded() is never emitted from inside request().
  if (const QImage cached = cachedPhoto(path, minSize); !cached.isNull()) {
    m_link->post(path, minSize, pending.ticket, cached);
    return;
  }
  // The task holds its own shared_ptr to Link, which stays valid after the loader is destroyed.
  m_pool->start([link = m_link, dropped = pending.dropped, path, minSize, ticket = pending.ticket] {
    if (dropped->load()) return;
    const QImage picture = decodePhoto(path, minSize, PhotoCaching::Keep);
    if (!dropped->load()) link->post(path, minSize, ticket, picture);
  });
}

void PictureLoader::cancel(const QString& path) {
  const auto it = m_pending.find(path);
  if (it == m_pending.end()) return;
  dropAll(*it);
  m_pending.erase(it);
}

void PictureLoader::cancelAll() {
  for (QList<Pending>& requests : m_pending) dropAll(requests);
  m_pending.clear();
}

int PictureLoader::pendingCount() const {
  int count = 0;
  for (const QList<Pending>& requests : m_pending) count += static_cast<int>(requests.size());
  return count;
}

void PictureLoader::dropAll(QList<Pending>& requests) {
  for (const Pending& pending : requests) pending.dropped->store(true);
}

void PictureLoader::deliver(const QString& path, QSize minSize, quint64 ticket, const QImage& picture) {
  const auto it = m_pending.find(path);
  if (it == m_pending.end()) return;
  QList<Pending>& requests = *it;
  // Only the request still standing is answered: a superseded or dropped
  // one no longer has its ticket here.
  bool found = false;
  for (qsizetype i = 0; i < requests.size(); ++i) {
    if (requests[i].ticket == ticket && requests[i].minSize == minSize) {
      requests.removeAt(i);
      found = true;
      break;
    }
  }
  if (!found) return;
  // Erasing an emptied list keeps m_pending from keeping every path ever requested.
  if (requests.isEmpty()) m_pending.erase(it);
  emit loaded(path, minSize, picture);
}

}  // namespace vtl::canvas
