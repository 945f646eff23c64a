#pragma once
// Loads pictures in the background for views that show many of them
// (thumbnail lists, the canvas): request() returns at once; once the picture
// is there, loaded() is emitted on the loader's thread. Pictures come from
// decodePhoto, so they are decoded at the DCT scale the size needs and kept
// in the photo cache; a picture the cache holds already is answered without
// work on the pool, but still through the event loop, never from inside
// request().
//
// A request is known by its path and size. A newer request for the same key
// supersedes the older one, and cancel() drops them: a dropped request that
// has not started is never decoded, and one under way is not delivered, so a
// view never gets a stale picture. Each request that is not dropped is
// answered exactly once.
#include "canvas/pixel_pool.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>

class QThreadPool;

namespace vtl::canvas {

class PictureLoader : public QObject {
  Q_OBJECT

 public:
  // Decodes on `pool` (the shared pixel pool unless a test gives another).
  explicit PictureLoader(QThreadPool* pool = &pixelPool(), QObject* parent = nullptr);
  // Drops every request; decodes under way finish into the cache unseen.
  ~PictureLoader() override;

  // Asks for decodePhoto(path, minSize).
  void request(const QString& path, QSize minSize = QSize());
  // Drops the requests for `path`, of any size.
  void cancel(const QString& path);
  void cancelAll();
  // Requests asked for and neither answered nor dropped.
  int pendingCount() const;

 signals:
  // The answer to request(path, minSize). A file that is missing or does not
  // decode gives a null picture: the request is answered, with nothing.
  void loaded(const QString& path, QSize minSize, const QImage& picture);

 private:
  struct Pending {
    QSize minSize;
    quint64 ticket = 0;
    std::shared_ptr<std::atomic_bool> dropped;
  };
  // Lets workers post an answer only while the loader lives.
  struct Link;

  void deliver(const QString& path, QSize minSize, quint64 ticket, const QImage& picture);
  void dropAll(QList<Pending>& requests);

  QThreadPool* m_pool;
  std::shared_ptr<Link> m_link;
  QHash<QString, QList<Pending>> m_pending;  // by path
  quint64 m_nextTicket = 1;
};

}  // namespace vtl::canvas
