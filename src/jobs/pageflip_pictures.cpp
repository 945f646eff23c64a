/*
 * Names, writes and tracks page pictures for page-flip output, and runs the work that makes them
 * on the pixel pool. PageflipPictureFolder gets a fresh numbered name from the temporary-name
 * service for each picture. With appendJpg, the picture goes to that name plus ".jpg", so the
 * reserved name stays behind as an empty file. Those names are recorded under the mutex and
 * deleted by removeReservations. RunPageflipTasks queues one future per task, then collects
 * results strictly in task order on the calling thread, stopping on the first error or a cancel.
 */
#include "jobs/pageflip_pictures.h"

#include "canvas/pixel_pool.h"
#include "platform/atomic_file.h"
#include "platform/temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace vtl::jobs {

PageflipPictureFolder::PageflipPictureFolder(QString folder, bool appendJpg,
                                             QString relativePrefix)
    : m_folder(std::move(folder)),
      m_appendJpg(appendJpg),
      m_relativePrefix(std::move(relativePrefix)) {}

// Pool tasks call this concurrently through write(), so the lock guards m_reserved; the name
// service is called outside it.
QString PageflipPictureFolder::reserve(QString& error) {
  const QString name = platform::reserveNumberedTempFile(m_folder);
  if (name.isEmpty()) {
    error = QStringLiteral("不能在文件夹中创建文件：") + QDir::toNativeSeparators(m_folder);
    return {};
  }
  // Without appendJpg the reserved name is the picture itself, so nothing is recorded for later
  // removal.
  if (!m_appendJpg) return name;
  std::lock_guard lock(m_mutex);
  m_reserved.push_back(name);
  return name + QStringLiteral(".jpg");
}

// With an empty prefix the result is the absolute path with forward slashes; otherwise, for
// example, "Photo/" plus the bare file name.
QString PageflipPictureFolder::pageFileOf(const QString& picturePath) const {
  const QFileInfo info(picturePath);
  if (m_relativePrefix.isEmpty()) return QDir::fromNativeSeparators(info.absoluteFilePath());
  return m_relativePrefix + info.fileName();
}

QString PageflipPictureFolder::write(const QByteArray& jpeg, QString& error) {
  const QString path = reserve(error);
  if (path.isEmpty()) return {};
  // A failed write leaves the reserved name in place; with appendJpg, removeReservations still
  // deletes it.
  if (!platform::writeFileAtomically(path, jpeg)) {
    error = QStringLiteral("不能写入文件：") + QDir::toNativeSeparators(path) +
            QStringLiteral(" (") + platform::lastWriteError() + QLatin1Char(')');
    return {};
  }
  return pageFileOf(path);
}

void PageflipPictureFolder::removeReservations() {
  std::lock_guard lock(m_mutex);
  for (const QString& name : m_reserved) QFile::remove(name);
  m_reserved.clear();
}

PageflipRun RunPageflipTasks(int count, const std::function<PageflipTaskResult(int)>& task,
                             platform::Progress& progress, const QString& caption) {
  PageflipRun run;
  // A zero or negative count returns an empty, uncancelled run, and report() below never divides
  // by zero.
  if (count <= 0) return run;
  std::atomic<bool> stop{false};
  std::vector<QFuture<PageflipTaskResult>> futures;
  futures.reserve(count);
  for (int i = 0; i < count; ++i) {
    // The lambda captures task and stop by reference, which relies on the loop below waiting for
    // every future before this function returns.
    futures.push_back(QtConcurrent::run(&canvas::pixelPool(), [&task, &stop, i] {
      if (stop.load()) return PageflipTaskResult{};
      return task(i);
    }));
  }
  const auto report = [&](int done) {
    // Integer percent, e.g. count 7 and done 3 give 42.
    const int percent = done * 100 / count;
    progress.setPercent(percent);
    if (!caption.isEmpty()) {
      progress.setCaption(caption + QString::number(percent) + QLatin1Char('%'));
    }
  };
  report(0);
  for (int i = 0; i < count; ++i) {
    // A task not started yet is run here, on the waiting thread.
    futures[i].waitForFinished();
    if (stop.load()) continue;  // wait for those started, keep nothing more
    PageflipTaskResult result = futures[i].result();
    if (!result.error.isEmpty()) {
      run.error = result.error;
      // Once stop is set, queued tasks return an empty result at once, but every later future is
      // still waited for.
      stop = true;
      continue;
    }
    run.results.push_back(std::move(result));
    report(i + 1);
    // Cancel is not checked after the last task, so a cancel that arrives then still leaves a
    // complete run.
    if (i + 1 < count && progress.cancelRequested()) {
      run.cancelled = true;
      stop = true;
    }
  }
  return run;
}

}  // namespace vtl::jobs
