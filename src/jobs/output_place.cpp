/*
 * Builds the message and the file to select for each kind of output, and TellOutputPlace shows it,
 * offering to open the folder with that file selected.
 */
#include "jobs/output_place.h"

#include "platform/file_manager.h"
#include "platform/prompter.h"

#include <QDir>
#include <QFileInfo>

namespace vtl::jobs {
namespace {

QString folderOf(const QString& file) {
  return QDir::toNativeSeparators(QFileInfo(file).absolutePath());
}

}  // namespace

OutputPlace EAlbumPlace(const QString& program) {
  return {program, QStringLiteral("电子相册已做好，保存在文件夹：\n%1\n\n双击其中的“%2”即可播放。")
                       .arg(folderOf(program), QFileInfo(program).fileName())};
}

OutputPlace PdfPlace(const QString& pdfFile) {
  return {pdfFile, QStringLiteral("PDF 文件已保存：\n%1\n\n所在文件夹：\n%2")
                       .arg(QFileInfo(pdfFile).fileName(), folderOf(pdfFile))};
}

OutputPlace ScreensaverPlace(const QString& program, const QString& said) {
  QString text = said.trimmed();
  // What the installation said may not name the folder.
  if (!text.contains(program)) {
    if (!text.isEmpty()) text += QStringLiteral("\n\n");
    text += QStringLiteral("屏保保存在文件夹：\n%1").arg(folderOf(program));
  }
  return {program, text};
}

QString NoFileManagerText(const QString& folder) {
  return QStringLiteral("没有找到可以打开文件夹的文件管理器，请自己打开这个文件夹：\n%1").arg(folder);
}

void TellOutputPlace(const OutputPlace& place) {
  // An empty file means there is nothing to show, so no message appears.
  if (place.isEmpty()) return;
  const QString title = QString::fromUtf8(kOutputPlaceTitle);
  if (!platform::prompter().offer(place.text, title, QString::fromUtf8(kOpenFolderAction))) return;
  // The folder is named in a second message only when no file manager answered.
  if (platform::ShowInFileManager(place.file) == platform::FileShown::Nothing)
    platform::prompter().info(NoFileManagerText(folderOf(place.file)), title);
}

}  // namespace vtl::jobs
