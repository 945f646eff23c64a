/*
 * Empties a picture folder by renaming it aside and deleting it on a background thread, then
 * creates it again; RemovePictureFolder does the deletion both there and in place. A
 * PictureFolderRenewal holds at most one removal thread, which is joined before the next renew and
 * on destruction.
 */
#include "jobs/pageflip_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace vtl::jobs {

namespace {

// lstat does not follow links, so a link at the path is seen, and removed, as a link.
bool exists(const QByteArray& native, struct stat& st) { return ::lstat(native.constData(), &st) == 0; }

// A free name beside `folder` for the old one on its way out.
QString asideName(const QString& folder) {
  static std::atomic<int> counter{0};
  for (int tries = 0; tries < 100; ++tries) {
    // For example, /tmp/vtlflash becomes /tmp/vtlflash.old-4321-0. The process id and the shared
    // counter keep names apart, and after 100 names that are already taken, the empty result makes
    // renew delete in place.
    const QString name = folder + QStringLiteral(".old-") +
                         QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
                         QString::number(counter++);
    struct stat st {};
    if (!exists(QFile::encodeName(name), st)) return name;
  }
  return {};
}

}  // namespace

void RemovePictureFolder(const QString& folder) {
  struct stat st {};
  if (!exists(QFile::encodeName(folder), st)) return;
  if (S_ISDIR(st.st_mode)) {
    // Links inside are removed as links too.
    QDir(folder).removeRecursively();
  } else {
    QFile::remove(folder);
  }
}

bool PictureFolderRenewal::renew(const QString& folder, bool privateFolder, QString& error) {
  // Joins any earlier removal first, since assigning a new thread to a joinable std::thread
  // terminates the program.
  finish();
  const QByteArray native = QFile::encodeName(folder);
  struct stat st {};
  if (exists(native, st)) {
    if (S_ISDIR(st.st_mode) && privateFolder && st.st_uid != ::geteuid()) {
      error = QStringLiteral("文件夹属于其他用户：") + QDir::toNativeSeparators(folder);
      return false;
    }
    const QString aside = S_ISDIR(st.st_mode) ? asideName(folder) : QString();
    if (!aside.isEmpty() &&
        std::rename(native.constData(), QFile::encodeName(aside).constData()) == 0) {
      m_removal = std::thread([aside] { RemovePictureFolder(aside); });
    } else {
      RemovePictureFolder(folder);
    }
    // Checked again because removal in place reports no failure.
    if (exists(native, st)) {
      error = QStringLiteral("不能删除文件夹：") + QDir::toNativeSeparators(folder);
      return false;
    }
  }
  if (!QDir().mkpath(QFileInfo(folder).absolutePath()) ||
      ::mkdir(native.constData(), privateFolder ? 0700 : 0777) != 0) {
    error = QStringLiteral("不能创建文件夹：") + QDir::toNativeSeparators(folder);
    return false;
  }
  return true;
}

void PictureFolderRenewal::finish() {
  if (m_removal.joinable()) m_removal.join();
}

}  // namespace vtl::jobs
