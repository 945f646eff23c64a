/*
 * Shows a file through desktop(). It tries ShowItems with the file's absolute, fully encoded file
 * URI first, then xdg-open found on PATH and started on the containing folder, else nothing.
 */
#include "platform/file_manager.h"

#include "platform/desktop.h"

#include <QFileInfo>
#include <QUrl>

namespace vtl::platform {

FileShown ShowInFileManager(const QString& file) {
  Desktop& d = desktop();
  const QFileInfo info(file);
  const QString uri = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
  if (d.showItems({uri})) return FileShown::Selected;
  const QString opener = d.findProgram(QStringLiteral("xdg-open"));
  if (!opener.isEmpty() && d.startDetached(opener, {info.absolutePath()})) {
    return FileShown::FolderOpened;
  }
  return FileShown::Nothing;
}

}  // namespace vtl::platform
