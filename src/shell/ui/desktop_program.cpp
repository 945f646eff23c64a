#include "shell/ui/desktop_program.h"

#include "platform/startup_command.h"
#include "shell/program_settings.h"
#include "shell/startup_router.h"
#include "shell/ui/main_window.h"
#include "shell/ui/quit_when_shown.h"
#include "template/template_package.h"

#include <QApplication>
#include <QTimer>

namespace vtl::shell::ui {
namespace {

// What the start itself asked for, over the shown main window.
void Dispatch(MainWindow& window, StartupRouter& router, const platform::StartupRequest& request) {
  switch (request.action) {
    case platform::StartupAction::Download:
      router.download(request.text);
      break;
    case platform::StartupAction::OpenAlbum:
      window.openAlbumFile(request.text);
      break;
    case platform::StartupAction::InstallPackage: {
      QString albumId;
      int albumSize = -1;
      // A path that is no package file ends here without a word.
      if (!templates::InstallTemplatePackage(request.text, albumId, albumSize)) break;
      window.newAlbum(albumSize >= 0 && albumSize <= 2 ? albumSize : -1);
      break;
    }
    default:
      if (window.currentAlbumName().isEmpty()) window.newAlbum();
      break;
  }
}

}  // namespace

int RunDesktopProgram(StartupOutcome& start, StartupRouter& router) {
  ProgramSettings settings;
  MainWindow window(settings);
  router.onFront = [&window] { window.bringToFront(); };
  router.onOpenAlbum = [&window](const QString& albumFile) {
    window.bringToFront();
    window.openAlbumFile(albumFile);
  };
  router.onClose = [&window] { window.requestQuietExit(); };
  QObject::connect(&window, &MainWindow::exited, qApp, &QCoreApplication::quit);

  window.show();
  if (!QuitWhenShown(window)) {
    const platform::StartupRequest request = start.request;
    QTimer::singleShot(0, &window, [&window, &router, request] { Dispatch(window, router, request); });
  }
  const int code = QApplication::exec();
  router.onFront = nullptr;
  router.onOpenAlbum = nullptr;
  router.onClose = nullptr;
  return code;
}

}  // namespace vtl::shell::ui
