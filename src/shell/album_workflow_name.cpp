#include "shell/album_workflow_name.h"

#include "jobs/job_runner.h"
#include "platform/app_folders.h"
#include "platform/path_text.h"
#include "platform/prompter.h"
#include "platform/stored_path.h"
#include "template/template_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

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

bool ConfirmAlbumName(const QString& name, const QString& folder) {
  if (name.trimmed().isEmpty()) {
    notice(kEmptyNameMessage);
    return false;
  }
  if (!platform::isPlainFileName(name)) {
    notice(kCannotMakeFolderMessage);
    return false;
  }
  const QString albumFolder = AlbumFolderPath(folder, name);
  const QFileInfo existing(albumFolder);
  if (existing.exists() || existing.isSymLink()) {
    if (!platform::prompter().question(QString::fromUtf8(kAlbumExistsQuestion),
                                       QString::fromUtf8(kNoticeTitle), false)) {
      return false;
    }
    // A link is removed as a link; the folder it points to is not the album's.
    const bool removed = existing.isSymLink() ? QFile::remove(albumFolder)
                         : existing.isDir() && isReplaceableAlbumFolder(albumFolder)
                             ? QDir(albumFolder).removeRecursively()
                             : false;
    if (!removed || QFileInfo::exists(albumFolder)) {
      notice(kCannotOverwriteMessage);
      return false;
    }
  }
  if (!platform::EnsureFolderPath(albumFolder) || !QFileInfo(albumFolder).isDir()) {
    notice(kCannotMakeFolderMessage);
    return false;
  }
  return true;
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

QString PhotoPrompt(int pages, int photos) {
  return QStringLiteral("您选择的相册模板共 ") + QString::number(pages) + QStringLiteral(" 页") +
         QStringLiteral("，大概需照片 ") + QString::number(photos) + QStringLiteral(" 张");
}

}  // namespace vtl::shell
