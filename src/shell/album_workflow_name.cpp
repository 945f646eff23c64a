#include "shell/album_workflow_name.h"

#include "album/album_record.h"
#include "editor/album_tidy.h"
#include "jobs/job_runner.h"
#include "platform/app_folders.h"
#include "platform/folder_swap.h"
#include "platform/path_text.h"
#include "platform/prompter.h"
#include "platform/stored_path.h"
#include "shell/album_workflow_create.h"
#include "template/template_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vtl::shell {

namespace {

void notice(const char* text) {
  platform::prompter().info(QString::fromUtf8(text), QString::fromUtf8(kNoticeTitle));
}

// A folder that may be overwritten as an album: it holds an album file, or
// nothing at all. Anything else is some other folder of the user's that
// happens to carry the album's name.
bool isReplaceableAlbumFolder(const QString& folder) {
  const QDir dir(folder);
  const QStringList all = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  if (all.isEmpty()) return true;
  for (const QString& entry : all) {
    if (entry.endsWith(QStringLiteral(".alb"), Qt::CaseInsensitive) &&
        QFileInfo(dir.filePath(entry)).isFile()) {
      return true;
    }
  }
  return false;
}

// Longest names the program gives inside an album folder, besides the
// album file: a page file ("page/" + "10000.pag") and a temporary file of the
// writer beside it (".vtl" + process id + "~XXXXXX.tmp").
constexpr int kLongestInnerPath = 5 + 25;
// The build folder of a new album beside its place (".vtl" + process id +
// "-new~XXXXXX").
constexpr int kLongestBuildFolderName = 25;

qint64 nativeLength(const QString& text) { return QFile::encodeName(text).size(); }

// The nearest folder of `path` or above it that exists.
QString nearestExisting(QString path) {
  path = QFileInfo(path).absoluteFilePath();
  while (!QFileInfo(path).isDir()) {
    const QString up = QFileInfo(path).absolutePath();
    if (up == path) break;
    path = up;
  }
  return path;
}

bool isUnwritable(const QString& folder) {
  const QByteArray native = QFile::encodeName(folder);
  struct statvfs fs {};
  if (::statvfs(native.constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY)) return true;
  return ::access(native.constData(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

// Every file the album gets keeps within the file system's limits: its album
// file's name (name + ".alb"), and its longest path.
bool fitsTheFileSystem(const QString& albumFolder, const QString& name) {
  const QByteArray probe = QFile::encodeName(nearestExisting(albumFolder));
  const long nameMax = ::pathconf(probe.constData(), _PC_NAME_MAX);
  const long pathMax = ::pathconf(probe.constData(), _PC_PATH_MAX);
  const qint64 albumFileName = nativeLength(name + QStringLiteral(".alb"));
  if (albumFileName > (nameMax > 0 ? nameMax : 255)) return false;
  const QString absolute = QFileInfo(albumFolder).absoluteFilePath();
  const qint64 folderLength = nativeLength(absolute) - nativeLength(name) +
                              std::max<qint64>(nativeLength(name), kLongestBuildFolderName);
  const qint64 longest = folderLength + 1 + std::max<qint64>(albumFileName, kLongestInnerPath);
  // PATH_MAX counts the terminating zero.
  return longest < (pathMax > 0 ? pathMax : 4096);
}

}  // namespace

QString DefaultAlbumsFolder() {
  return platform::appPath(QString::fromUtf8(platform::kMyAlbumsFolder));
}

QString FolderFromBrowser(const QString& chosen) {
  const qsizetype nul = chosen.indexOf(QChar(0));
  return platform::TrimTrailingBackslash(nul >= 0 ? chosen.left(nul) : chosen);
}

QString AlbumFolderPath(const QString& folder, const QString& name) {
  return platform::TrimTrailingBackslash(folder) + QLatin1Char('/') + name;
}

std::unique_ptr<NewAlbumFolder> ConfirmAlbumName(const QString& name, const QString& folder) {
  if (name.trimmed().isEmpty()) {
    notice(kEmptyNameMessage);
    return nullptr;
  }
  if (!platform::isPlainFileName(name)) {
    notice(kCannotMakeFolderMessage);
    return nullptr;
  }
  const QString albumFolder = AlbumFolderPath(folder, name);
  if (!fitsTheFileSystem(albumFolder, name)) {
    notice(kNameTooLongMessage);
    return nullptr;
  }
  const QFileInfo existing(albumFolder);
  if (existing.exists() || existing.isSymLink()) {
    if (!platform::prompter().question(QString::fromUtf8(kAlbumExistsQuestion),
                                       QString::fromUtf8(kNoticeTitle), false)) {
      return nullptr;
    }
    // A link is replaced as a link; the folder it points to is not the album's.
    if (!existing.isSymLink() && !(existing.isDir() && isReplaceableAlbumFolder(albumFolder))) {
      notice(kCannotOverwriteMessage);
      return nullptr;
    }
  }
  if (!platform::EnsureFolderPath(folder) || !QFileInfo(folder).isDir()) {
    notice(isUnwritable(nearestExisting(folder)) ? kCannotWriteFolderMessage
                                                 : kCannotMakeFolderMessage);
    return nullptr;
  }
  editor::TidyAlbumsFolder(QFileInfo(albumFolder).absolutePath());
  int error = 0;
  QString build = platform::MakeBuildFolder(albumFolder, &error);
  if (build.isEmpty()) {
    const bool denied = error == EACCES || error == EPERM || error == EROFS;
    notice(denied ? kCannotWriteFolderMessage : kCannotMakeFolderMessage);
    return nullptr;
  }
  return std::make_unique<NewAlbumFolder>(std::move(build), albumFolder);
}

int PhotosForPages(const album::AlbumRecord& product, int pages) {
  const QStringList files = jobs::AlbumTemplateFiles(product);
  int photos = 0;
  for (int i = 0; i < std::min<int>(pages, files.size()); ++i) {
    templates::TemplateHeader header;
    if (!files[i].isEmpty() && templates::ReadTemplateHeader(files[i], header)) {
      photos += std::max(0, header.frameCount);
    }
  }
  return photos;
}

int AlbumPagesForChosen(int chosen) {
  return album::NumberedPageCount(SpreadsForChosenPages(chosen));
}

PageRange NewAlbumPageRange(const album::AlbumRecord& product) {
  const PageRange whole{kFewestNewAlbumPages, kMostNewAlbumPages, kFewestNewAlbumPages};
  const auto within = [&](int pages) { return std::clamp(pages, whole.fewest, whole.most); };
  const auto odd = [](int pages) { return pages % 2 == 1; };
  PageRange range{product.MinPage > 0 ? within(product.MinPage) : whole.fewest,
                  product.MaxPage > 0 ? within(product.MaxPage) : whole.most, 0};
  if (!odd(range.fewest)) ++range.fewest;
  if (!odd(range.most)) --range.most;
  if (range.fewest > range.most) range = whole;
  const int own = album::NumberedPageCount(product.PageCount);
  range.preset = own > 0 ? std::clamp(own, range.fewest, range.most) : range.fewest;
  return range;
}

QString PhotoPrompt(int pages, int photos) {
  return QStringLiteral("您选择的相册模板共 ") + QString::number(pages) + QStringLiteral(" 页") +
         QStringLiteral("，大概需照片 ") + QString::number(photos) + QStringLiteral(" 张");
}

}  // namespace vtl::shell
