#include "jobs/ealbum_pages.h"

#include "platform/folder_swap.h"

#include <QDir>
#include <QStringList>

namespace vtl::jobs {

PageflipOutcome WritePageflipExportWhole(const editor::AlbumSession& session,
                                         const QString& folder, bool blackBackground,
                                         platform::Progress& progress) {
  const QString photo = QDir(folder).filePath(QStringLiteral("Photo"));
  // What a killed export left here: its build folder, or the old pictures set aside.
  platform::TidyFolderSwaps(folder, [](const QString&) { return QStringLiteral("Photo"); });
  PageflipOutcome outcome;
  const QString build = platform::MakeBuildFolder(photo);
  if (build.isEmpty()) {
    outcome.error = QStringLiteral("不能写入该文件夹：") + folder;
    return outcome;
  }
  outcome = WritePageflipExport(session, build, blackBackground, progress);
  if (!outcome.blankSpreads.isEmpty() && !outcome.cancelled) {
    // An export with blank pages in place of damaged ones is not kept.
    QStringList spreads;
    for (const int spread : outcome.blankSpreads) spreads << QString::number(spread);
    outcome.ok = false;
    outcome.error = QStringLiteral("页面文件已损坏，请先修复或删除这些跨页：跨页 ") +
                    spreads.join(QStringLiteral(", "));
  }
  if (outcome.ok && !outcome.cancelled &&
      !platform::SwapFolderIn(QDir(build).filePath(QStringLiteral("Photo")), photo)) {
    outcome.ok = false;
    outcome.error = QStringLiteral("不能写入该文件夹：") + photo;
  }
  QDir(build).removeRecursively();
  return outcome;
}

}  // namespace vtl::jobs
