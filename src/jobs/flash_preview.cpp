/*
 * Makes the preview window's texts and paths from the header's constants and the album session.
 * These are the busy caption with a bounded percentage, the player's data file and book page under
 * the application folder, the window title, and the PDF save dialog's starting file and suffix.
 */
#include "jobs/flash_preview.h"

#include "editor/album_session.h"
#include "jobs/pageflip_data.h"
#include "platform/app_folders.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vtl::jobs {

QString GeneratingText(int percent) {
  // The percentage is clamped before it is shown, so GeneratingText(140) ends in "100%" and
  // GeneratingText(-5) ends in "0%".
  return QString::fromUtf8(kPageflipProgressCaption) + QString::number(std::clamp(percent, 0, 100)) +
         QLatin1Char('%');
}

QString PreviewDataFile() {
  return platform::appPath(QString::fromLatin1(platform::kFlashFolder) +
                           QStringLiteral("\\photo\\pagedata.xml"));
}

QString PreviewPlayerPage() {
  return platform::appPath(QString::fromLatin1(platform::kFlashFolder) +
                           QStringLiteral("\\Book.html"));
}

QString PreviewWindowTitle(const editor::AlbumSession& s) {
  const QString title = QString::fromUtf8(kPreviewTitle);
  return s.record.Name.isEmpty() ? title : title + QStringLiteral(" - ") + s.record.Name;
}

QString SuggestedPdfFile(const editor::AlbumSession& s) {
  QString name = s.record.Name.isEmpty() ? QStringLiteral("album") : s.record.Name;
  // The album name is the user's own, but a separator in it must not move the file.
  name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
  // An album folder such as "C:/albums/Trip/" is cleaned to "C:/albums/Trip", and its absolutePath
  // is "C:/albums", so the suggested PDF sits beside the album folder rather than inside it.
  const QString folder = s.albumFolder.isEmpty()
                             ? QDir::homePath()
                             : QFileInfo(QDir::cleanPath(s.albumFolder)).absolutePath();
  return folder + QLatin1Char('/') + name + QStringLiteral(".pdf");
}

QString WithPdfSuffix(const QString& chosen) {
  // An empty choice stays empty, so an empty dialog result passes through unchanged; "a.PDF" is
  // kept as it is, while "a.jpg" becomes "a.jpg.pdf".
  if (chosen.isEmpty() || chosen.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
    return chosen;
  }
  return chosen + QStringLiteral(".pdf");
}

}  // namespace vtl::jobs
