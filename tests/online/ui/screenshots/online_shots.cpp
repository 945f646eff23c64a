// Screenshots of the online client's windows as a user sees them: run under a
// virtual X server by scripts/screenshots.
//   vtl_online_screenshots OUT_FOLDER SUFFIX
// Writes OUT_FOLDER/login-SUFFIX.png (a remembered user name) and
// download-SUFFIX.png (a product download waiting on its second template).
#include "online/ui/download_window.h"
#include "online/ui/login_window.h"
#include "platform/app_folders.h"
#include "platform/ini_file.h"
#include "platform/prompter.h"
#include "shell/ui/app_style.h"
#include "support/test_folder.h"
#include "support/test_http_server.h"
#include "template/template_writer.h"
#include "support/ui/window_grab.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <cstdio>

using namespace vtl;

namespace {

// Writes a real template with a 200000-byte body into scratch and returns the bytes the file then
// holds.
QByteArray templateFile(const test::TestFolder& scratch, const QString& name) {
  templates::TemplateHeader header;
  header.name = name.toLatin1();
  templates::WriteTemplateFile(scratch.path(name + QStringLiteral(".tpt")), header, QByteArray(),
                               QByteArray(200000, 'L'));
  return scratch.read(name + QStringLiteral(".tpt"));
}

}  // namespace

// Exits with 2 on wrong usage and 1 if any wait or grab failed. ok collects the results with &=,
// so every later step still runs after a failure.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The style is applied before any window is created, so the pictures show the application's
  // look.
  shell::ui::ApplyAppStyle(app);
  if (argc != 3) {
    std::fprintf(stderr, "usage: vtl_online_screenshots OUT_FOLDER SUFFIX\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QString suffix = QString::fromLocal8Bit(argv[2]);
  // The scripted prompter records any message the windows raise instead of showing it, so no
  // message box blocks the run.
  platform::ScriptedPrompter prompter;
  platform::setPrompter(&prompter);
  test::TestFolder appFolder;
  test::TestFolder scratch;
  // A temporary app folder with the standard layout gives the download somewhere to write.
  platform::setAppFolder(appFolder.path());
  platform::ensureAppFolderLayout();
  bool ok = true;

  {
    const QString settings = scratch.path(QStringLiteral("Folimora.ini"));
    // A remembered name, so the login picture shows the user field filled in.
    platform::WriteIniString(QStringLiteral("SETTING"), QStringLiteral("UserName"), QStringLiteral("王小明"), settings);
    // Nothing is sent to this root; the window is only shown.
    online::ui::LoginWindow login(nullptr, QStringLiteral("http://127.0.0.1:8080"), settings);
    login.show();
    // Exposed, not active: under a bare X server no window manager activates it.
    ok &= QTest::qWaitForWindowExposed(&login);
    ok &= test::GrabWindowTo(login, out + QStringLiteral("/login-") + suffix + QStringLiteral(".png"));
  }

  {
    test::TestHttpServer server;
    server.setPage("/template/L.tpt", templateFile(scratch, QStringLiteral("L")));
    // R is held, so the download is waiting on its second template when the picture is taken.
    server.setSlow("/template/R.tpt", templateFile(scratch, QStringLiteral("R")));
    const QString url = server.root() + QStringLiteral("/template/");
    // An album of size 1 with one page holding templates L and R, both served by this server.
    server.setPage("/d", QStringLiteral("<AlbumInfo><AlbumID>P3</AlbumID><AlbumSize>1</AlbumSize>"
                                        "<ALbumPageCount>1</ALbumPageCount><TempLates><TempLateINDEX1>"
                                        "<TemplateID0>L</TemplateID0><TemplateID1>R</TemplateID1>"
                                        "<TemplateDownloadUrl0>%1L.tpt</TemplateDownloadUrl0>"
                                        "<TemplateDownloadUrl1>%1R.tpt</TemplateDownloadUrl1>"
                                        "</TempLateINDEX1></TempLates></AlbumInfo>")
                             .arg(url)
                             .toUtf8());
    // The request goes without the scheme, which is the root's first seven characters.
    online::ui::DownloadWindow download(server.root().mid(7) + QStringLiteral("/d"), online::FromProductWindow,
                                        nullptr, server.root());
    download.show();
    // The grab waits until R has been asked for.
    ok &= QTest::qWaitFor([&] { return server.count("/template/R.tpt") == 1; }, 10000);
    ok &= test::GrabWindowTo(download, out + QStringLiteral("/download-") + suffix + QStringLiteral(".png"));
    // The window is cancelled and closed before the held response is let go.
    download.cancelButton()->click();
    ok &= QTest::qWaitFor([&] { return !download.isVisible(); }, 10000);
    server.release("/template/R.tpt");
  }
  // The prompter is cleared before the local object it points to is destroyed at return.
  platform::setPrompter(nullptr);
  return ok ? 0 : 1;
}
