#pragma once
// Naming and writing the page pictures of the page-flip data, and running the
// work that makes them on the pixel pool while the caller reports progress.
#include "platform/progress.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <vector>

namespace vtl::jobs {

// Where pictures go and how the XML names them.
class PageflipPictureFolder {
 public:
  // `folder` (native, existing) takes names "tp" + hex + ".tmp" from the
  // temporary-name service; with `appendJpg` the picture is that name +
  // ".jpg". `relativePrefix` empty: "PageFile" is the picture's absolute
  // path; otherwise that prefix + the file name ("Photo/").
  PageflipPictureFolder(QString folder, bool appendJpg, QString relativePrefix);

  // Reserves a new name and writes `jpeg` under it (atomically). Returns the
  // picture's "PageFile" value, or empty text with `error` set.
  QString write(const QByteArray& jpeg, QString& error);
  // Reserves a new name for a picture someone else writes: its native path,
  // or empty text with `error` set. pageFileOf() gives its "PageFile" value.
  QString reserve(QString& error);
  QString pageFileOf(const QString& picturePath) const;

  // Removes the empty names reserved for ".jpg" pictures, once no more are taken.
  void removeReservations();

  const QString& folder() const { return m_folder; }

 private:
  QString m_folder;
  bool m_appendJpg;
  QString m_relativePrefix;
  std::mutex m_mutex;
  std::vector<QString> m_reserved;  // guarded by m_mutex
};

// What one task made: its pictures' "PageFile" values in page order.
struct PageflipTaskResult {
  QStringList pageFiles;
  bool blank = false;  // a picture could not be read; blank pages stand in its place
  QString error;       // a picture could not be written: the run stops
};

struct PageflipRun {
  std::vector<PageflipTaskResult> results;  // one per task, complete unless stopped
  bool cancelled = false;
  QString error;  // the first task's write error, when one failed
};

// Runs task(0) ... task(count - 1) on the pixel pool, collecting the results
// in task order. The calling thread reports progress as tasks end (percent,
// and `caption` + percent + "%" when `caption` is not empty) and checks for
// cancel between them; tasks not started when the run stops do nothing.
PageflipRun RunPageflipTasks(int count, const std::function<PageflipTaskResult(int)>& task,
                             platform::Progress& progress, const QString& caption);

}  // namespace vtl::jobs
