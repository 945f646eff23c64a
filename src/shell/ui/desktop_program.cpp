#include "shell/ui/desktop_program.h"

#include "online/product_download.h"
#include "online/service_host.h"
#include "shell/catalogue_refresh.h"
#include "online/update_check.h"
#include "platform/startup_command.h"
#include "shell/program_settings.h"
#include "shell/startup_router.h"
#include "shell/ui/main_window.h"
#include "shell/ui/quit_when_shown.h"
#include "shell/ui/splash_window.h"
#include "template/template_package.h"

#include <QApplication>
#include <QStatusBar>
#include <QTimer>

#include <memory>
#include <utility>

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
  std::unique_ptr<MainWindow> made;
  // The splash makes the main window and its panels, each behind its status
  // text, lists the fonts and starts the updater when there is one.
  {
    SplashWindow splash;
    splash.addStep(SplashWindow::kLoadingWindows, [&] {
      made = std::make_unique<MainWindow>(settings, MainWindow::PanelLoading::Later);
      splash.setCancelFlag(&made->runner().CancelRequested);
    });
    const std::pair<QString, MainWindow::Panel> panels[] = {
        {SplashWindow::kLoadingTemplates, MainWindow::TemplateDock},
        {SplashWindow::kLoadingAlbum, MainWindow::StripDock},
        {SplashWindow::kLoadingPhotos, MainWindow::PoolDock},
        {SplashWindow::kLoadingPreview, MainWindow::ViewPanel},
        {SplashWindow::kLoadingTools, MainWindow::ToolDock},
    };
    for (const auto& [text, panel] : panels)
      splash.addStep(text, [&made, panel = panel] { made->loadPanel(panel); });
    // The requests of later starts reach the window from here on.
    splash.addStep(SplashWindow::kLoadingMenus, [&] {
      MainWindow* window = made.get();
      router.onFront = [window] { window->bringToFront(); };
      router.onOpenAlbum = [window](const QString& albumFile) {
        window->bringToFront();
        window->openAlbumFile(albumFile);  // closes the browser first
      };
      router.onClose = [window] { window->requestQuietExit(); };
      router.onDownload = [window](const QString& rest) {
        window->bringToFront();
        window->downloadProduct(rest, online::FromElsewhere);
      };
      router.onUploadFinished = [window](const QString& uploadedFile) {
        window->bringToFront();
        window->addToCart(uploadedFile);
      };
    });
    splash.exec();
  }
  MainWindow& window = *made;
  QObject::connect(&window, &MainWindow::exited, qApp, &QCoreApplication::quit);
  window.setOrderHandler([&window] { window.showPrice(); });

  window.show();
  if (!QuitWhenShown(window)) {
    // In the background: a newer version is told quietly, a required one
    // with a message.
    online::StartUpdateCheck(&window, [&window](const QString& notice) {
      window.statusBar()->showMessage(notice);
    });
    // The page limits of the name dialog, fresh from the service when it answers.
    StartCatalogueRefresh(online::ServiceHostRoot());
    const platform::StartupRequest request = start.request;
    QTimer::singleShot(0, &window, [&window, &router, request] {
      // What later starts asked while the splash was up, then the start's own.
      router.deliverPending();
      Dispatch(window, router, request);
    });
  }
  const int code = QApplication::exec();
  router.onFront = nullptr;
  router.onOpenAlbum = nullptr;
  router.onClose = nullptr;
  router.onDownload = nullptr;
  router.onUploadFinished = nullptr;
  return code;
}

}  // namespace vtl::shell::ui
