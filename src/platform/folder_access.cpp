/*
 * Walks up from the cleaned absolute path to the first existing entry, which must be a folder with
 * write and search access for this process.
 */
#include "platform/folder_access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace vtl::platform {

bool canWriteInto(const QString& folder) {
  QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  for (;;) {
    const QFileInfo info(path);
    if (info.exists()) {
      return info.isDir() && ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
    }
    const QString parent = info.path();
    // Reaching the root with nothing existing gives false.
    if (parent == path) return false;
    path = parent;
  }
}

}  // namespace vtl::platform
