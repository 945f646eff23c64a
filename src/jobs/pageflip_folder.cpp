#include "jobs/pageflip_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace vtl::jobs {

namespace {

QString cannotMake(const QString& folder) {
  return QStringLiteral("不能创建文件夹：") + QDir::toNativeSeparators(folder);
}

}  // namespace

void RemovePictureFolder(const QString& folder) {
  struct stat st {};
  if (::lstat(QFile::encodeName(folder).constData(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    // Links inside are removed as links too.
    QDir(folder).removeRecursively();
  } else {
    QFile::remove(folder);
  }
}

bool RenewPictureFolder(const QString& folder, bool privateFolder, QString& error) {
  const QByteArray native = QFile::encodeName(folder);
  struct stat st {};
  if (::lstat(native.constData(), &st) == 0) {
    if (S_ISDIR(st.st_mode) && privateFolder && st.st_uid != ::geteuid()) {
      error = QStringLiteral("文件夹属于其他用户：") + QDir::toNativeSeparators(folder);
      return false;
    }
    RemovePictureFolder(folder);
    if (::lstat(native.constData(), &st) == 0) {
      error = QStringLiteral("不能删除文件夹：") + QDir::toNativeSeparators(folder);
      return false;
    }
  }
  const QString parent = QFileInfo(folder).absolutePath();
  if (!QDir().mkpath(parent) ||
      ::mkdir(native.constData(), privateFolder ? 0700 : 0777) != 0) {
    error = cannotMake(folder);
    return false;
  }
  return true;
}

}  // namespace vtl::jobs
