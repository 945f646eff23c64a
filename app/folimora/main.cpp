// folimora: the desktop application. Its start (options, one instance per
// user, the request of a later start) is shell::RunStartup; the first
// instance then runs the main window (shell::ui::RunDesktopProgram).
// `folimora --preview ALBUM.alb` opens one album in the preview window
// instead, never writing it back (its e-album, screensaver and PDF are made
// from it through the progress window).
#include "editor/album_open.h"
#include "editor/album_session.h"
#include "jobs/job_runner.h"
#include "jobs/job_workers.h"
#include "jobs/photo_selection.h"
#include "platform/prompter.h"
#include "platform/qt_translations.h"
#include "platform/ui/automation_dump.h"
#include "platform/ui/message_box_prompter.h"
#include "platform/web_engine_process.h"
#include "shell/album_workflow_open.h"
#include "shell/startup.h"
#include "shell/startup_router.h"
#include "shell/ui/app_style.h"
#include "shell/ui/desktop_program.h"
#include "shell/ui/quit_when_shown.h"
#include "shell/ui/web_windows.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cstdio>

using namespace vtl;

namespace {

constexpr char kUnreadableAlbumText[] = "无法打开相册文件：";

void printLine(const QString& text) {
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
  platform::PrepareWebEngineProcess();
  QApplication app(argc, argv);
  platform::setUserInterfaceThread(QThread::currentThreadId());
  const platform::QtTranslations qtTexts;  // "确定", "是", the file dialogs
  platform::ui::MessageBoxPrompter boxes;
  platform::setPrompter(&boxes);
  shell::ui::ApplyAppStyle(app);
  // Where the widgets are, for tests that drive the program with real input.
  platform::ui::AutomationDump::StartFromEnvironment(&app);

  shell::StartupRouter router;
  shell::StartupOutcome start = shell::RunStartup(app.arguments().mid(1), router);
  if (start.next == shell::StartupOutcome::Next::Exit) return start.exitCode;
  if (start.next == shell::StartupOutcome::Next::RunFirstInstance)
    return shell::ui::RunDesktopProgram(start, router);

  const QString albumFile = QFileInfo(start.request.text).absoluteFilePath();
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

  jobs::PhotoSelection selection;
  jobs::JobRunner runner(session, jobs::StandardJobWorkers(selection));
  shell::ui::WebWindows* windows = shell::ui::webWindows();
  if (!windows) return 1;
  QPointer<QDialog> shown;
  // Measured and tested like the main window: said and ended once shown.
  QTimer::singleShot(0, &app, [&shown] {
    if (shown) shell::ui::QuitWhenShown(*shown);
  });
  windows->runPreview(session, runner, nullptr, shown);
  return 0;
}
