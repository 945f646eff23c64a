#include "canvas/photo_decode_ahead.h"

#include "canvas/photo_decoder.h"

#include <QtConcurrent/QtConcurrentRun>

namespace vtl::canvas {

PhotoDecodeAhead::PhotoDecodeAhead(QThreadPool* pool) : m_pool(pool) {}

PhotoDecodeAhead::~PhotoDecodeAhead() {
  dropPending();
  // A task not started yet would run here on this thread; it sees the flag and ends.
  for (QFuture<void>& future : m_queued) future.waitForFinished();
}

void PhotoDecodeAhead::add(const QString& path, QSize minSize) {
  // Finished decodes need no waiting for: keep the list short.
  m_queued.removeIf([](const QFuture<void>& f) { return f.isFinished(); });
  m_queued.append(QtConcurrent::run(m_pool, [dropped = m_dropped, path, minSize] {
    if (!dropped->load()) decodePhoto(path, minSize, PhotoCaching::Keep);
  }));
}

void PhotoDecodeAhead::dropPending() { m_dropped->store(true); }

}  // namespace vtl::canvas
