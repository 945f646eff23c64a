// folimora: the desktop application. For now it opens one album read-only
// in the preview window: `folimora --preview ALBUM.alb`.
#include "editor/album_open.h"
#include "editor/album_session.h"
#include "jobs/flash_preview.h"
#include "jobs/ui/pageflip_preview_window.h"
#include "platform/prompter.h"
#include "platform/ui/message_box_prompter.h"
#include "platform/web_engine_process.h"
#include "shell/album_workflow_open.h"

#include <QApplication>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

using namespace vtl;

namespace {

constexpr char kUsage[] = "usage: folimora --preview ALBUM.alb";
constexpr char kNotAvailableText[] = "此功能尚未提供。";
constexpr char kUnreadableAlbumText[] = "无法打开相册文件：";

void printLine(const QString& text) {
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// Until the jobs behind a button are there, the button says so and the book
// plays on.
void notAvailable(jobs::ui::PageflipPreviewWindow& window, const char* caption) {
  platform::prompter().info(QString::fromUtf8(kNotAvailableText), QString::fromUtf8(caption));
  window.replay();
}

}  // namespace

int main(int argc, char** argv) {
  platform::PrepareWebEngineProcess();
  QApplication app(argc, argv);
  platform::setUserInterfaceThread(QThread::currentThreadId());
  platform::ui::MessageBoxPrompter boxes;
  platform::setPrompter(&boxes);

  const QStringList arguments = app.arguments().mid(1);
  if (arguments.size() != 2 || arguments[0] != QStringLiteral("--preview")) {
    printLine(QString::fromLatin1(kUsage));
    return 2;
  }
  const QString albumFile = QFileInfo(arguments[1]).absoluteFilePath();
  if (!QFileInfo(albumFile).isFile()) {
    printLine(QStringLiteral("folimora: ") + albumFile + QStringLiteral(": no such file"));
    platform::prompter().info(QString::fromUtf8(shell::kMissingAlbumMessage),
                              QString::fromUtf8(shell::kOpenAlbumTitle));
    return 1;
  }
  // Read-only: the album is read and never written back.
  editor::AlbumSession session;
  if (!editor::ReadAlbum(session, albumFile, nullptr)) {
    printLine(QStringLiteral("folimora: ") + albumFile + QStringLiteral(": not an album file"));
    platform::prompter().info(QString::fromUtf8(kUnreadableAlbumText) + albumFile,
                              QString::fromUtf8(shell::kOpenAlbumTitle));
    return 1;
  }

  jobs::ui::PageflipPreviewWindow window(session);
  QObject::connect(&window, &jobs::ui::PageflipPreviewWindow::eAlbumRequested, &window,
                   [&window] { notAvailable(window, jobs::kEAlbumCaption); });
  QObject::connect(&window, &jobs::ui::PageflipPreviewWindow::screensaverRequested, &window,
                   [&window] { notAvailable(window, jobs::kScreensaverCaption); });
  QObject::connect(&window, &jobs::ui::PageflipPreviewWindow::pdfRequested, &window,
                   [&window] { notAvailable(window, jobs::kPdfCaption); });
  QObject::connect(&window, &QDialog::finished, &app, &QCoreApplication::quit);
  window.show();
  return app.exec();
}
