// The upload from the preview window's button, through the real windows on a
// stand-in service host: the album check that sends the user to the check
// window, the login that can be cancelled, the job's failure message, the
// missing uploader, and the uploader started with its one argument and the
// login's ticket in its environment; then the hand-back that POSTs the cart
// package to the cart page in the program's own browser.
#include "shell/ui/upload_road.h"

#include "checked_album.h"
#include "editor/ui/album_check_window.h"
#include "jobs/ui/job_window.h"
#include "jobs/ui/web/pageflip_preview_window.h"
#include "jobs/upload_file.h"
#include "online/login.h"
#include "online/ui/login_window.h"
#include "platform/code_page.h"
#include "shell/price_pages.h"
#include "shell/program_settings.h"
#include "shell/ui/main_window.h"
#include "shell/ui/modal_script.h"
#include "support/album_fixture.h"
#include "shell/album_workflow_name.h"
#include "support/app_folder_test.h"
#include "support/recording_desktop.h"
#include "support/test_http_server.h"
#include "ui/player_fixture.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QtConcurrent>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

namespace vtl::shell::ui {
namespace {

template <class T>
T* modal() {
  return qobject_cast<T*>(QApplication::activeModalWidget());
}

constexpr char kTicket[] = "5f0c9a7d3be24c1e8a6f0b2d4c6e8a0b1c3d5e7f9a1b3c5d7e9f1a3b5c7d9e1f";
constexpr char kUser[] = "小明*1";

// The length-prefixed sections of an "ALBM" file or cart package, in order.
QList<QByteArray> Sections(const QByteArray& bytes) {
  QList<QByteArray> sections;
  qsizetype at = 4;
  while (at + 4 <= bytes.size()) {
    const qint32 length = qFromLittleEndian<qint32>(bytes.constData() + at);
    at += 4;
    if (length < 0 || at + length > bytes.size()) break;
    sections << bytes.mid(at, length);
    at += length;
  }
  return sections;
}

class UploadRoadTest : public test::AppFolderTest {
 protected:
  void SetUp() override {
    test::AppFolderTest::SetUp();
    online::ClearLogin();
    ASSERT_TRUE(test::CopyPlayerFace(QStringLiteral("Book.html"), app.path(QStringLiteral("Data/flash")),
                                     QStringLiteral("Book.html")));
    settings = std::make_unique<ProgramSettings>(app.path(QStringLiteral("settings/desktop.ini")));
    settings->setServiceHost(server.root());
    server.setPage("/validate.aspx", "true");
    server.setExtraHeaders("/validate.aspx", QByteArray("X-Upload-Ticket: ") + kTicket + "\r\n");
  }
  void TearDown() override {
    online::ClearLogin();
    test::AppFolderTest::TearDown();
  }

  QString writeAlbum(bool filled) {
    album = test::NewCheckedAlbumFixture();
    const QString file = test::WriteCheckedAlbum(*album, filled);
    EXPECT_FALSE(file.isEmpty());
    return file;
  }

  // The main window with the album open.
  void openAlbum(MainWindow& window, const QString& albumFile) {
    window.show();
    QSignalSpy shown(&window, &MainWindow::albumShown);
    window.openAlbumFile(albumFile);
    ASSERT_TRUE(!shown.isEmpty() || shown.wait(30000));
    ASSERT_FALSE(window.currentAlbumName().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.facade().isBusy(); }, 10000));
  }

  // Script: the preview has written its data, then its upload button is clicked.
  static void scriptUploadButton(ModalScript& script) {
    script.then("the preview, written",
                [] {
                  auto* preview = modal<jobs::ui::PageflipPreviewWindow>();
                  return preview && !preview->isBusy() && preview->uploadButton()->isVisible();
                },
                [] {
                  QTest::mouseClick(modal<jobs::ui::PageflipPreviewWindow>()->uploadButton(), Qt::LeftButton);
                });
  }

  // Script: the login window, filled in and sent with the keyboard.
  static void scriptLogin(ModalScript& script) {
    script.then("the login window", [] { return modal<online::ui::LoginWindow>() != nullptr; }, [] {
      online::ui::LoginWindow* login = modal<online::ui::LoginWindow>();
      login->userEdit()->clear();
      login->userEdit()->insert(QString::fromUtf8(kUser));
      login->passwordEdit()->insert(QStringLiteral("secret"));
      QTest::mouseClick(login->loginButton(), Qt::LeftButton);
    });
  }

  // Script: the preview back on top after the job, closed with its button.
  static void scriptClosePreview(ModalScript& script, const char* what, std::function<bool()> ready) {
    script.then(what, [ready] { return modal<jobs::ui::PageflipPreviewWindow>() != nullptr && ready(); },
                [] {
                  QTest::mouseClick(
                      modal<jobs::ui::PageflipPreviewWindow>()->findChild<QPushButton*>(QStringLiteral("Command1")),
                      Qt::LeftButton);
                });
  }

  // A fake uploader in the application folder that writes its arguments and
  // the variables it was given to `record`, one per line.
  QString writeFakeSender() {
    const QString record = app.path(QStringLiteral("sender-record.txt"));
    const QString script = app.path(QStringLiteral("Sender"));
    QFile file(script);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n"
               "{ for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done\n"
               "  printf 'ticket=%s\\n' \"$FOLIMORA_UPLOAD_TICKET\"\n"
               "  printf 'host=%s\\n' \"$VTL_SERVICE_HOST\"; } > \"$0-record.tmp\"\n"
               "mv \"$0-record.tmp\" \"" + record.toUtf8() + "\"\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return record;
  }

  test::TestHttpServer server;
  test::TestFolder home;
  test::ScopedEnv noHost{kServiceHostVariable, QString()};
  test::ScopedEnv ownConfig{"XDG_CONFIG_HOME", home.path(QStringLiteral("config"))};
  std::unique_ptr<ProgramSettings> settings;
  std::unique_ptr<test::AlbumFixture> album;
};

TEST_F(UploadRoadTest, AnAlbumThatFailsTheCheckClosesThePreviewAndShowsTheCheckWindow) {
  const QString albumFile = writeAlbum(false);
  MainWindow window(*settings);
  openAlbum(window, albumFile);

  ModalScript script;
  scriptUploadButton(script);
  window.showPreview();  // returns once the preview has closed

  EXPECT_TRUE(script.done()) << script.waitingFor();
  EXPECT_EQ(window.previewWindow(), nullptr);
  editor::ui::AlbumCheckWindow* check = window.uploadRoad()->checkWindow();
  ASSERT_NE(check, nullptr);
  EXPECT_TRUE(check->isVisible());
  EXPECT_FALSE(check->isModal());
  EXPECT_EQ(check->list()->topLevelItemCount(), 3);
  // No login was asked for and nothing was written.
  EXPECT_EQ(server.count("/validate.aspx"), 0);
  EXPECT_FALSE(QFileInfo::exists(jobs::UploadFilePath(window.session())));
  // The album is the user's again.
  EXPECT_FALSE(window.facade().isBusy());
}

TEST_F(UploadRoadTest, ACancelledLoginUploadsNothing) {
  const QString albumFile = writeAlbum(true);
  MainWindow window(*settings);
  openAlbum(window, albumFile);
  online::SetLogin(QStringLiteral("earlier"), QStringLiteral("pw"));

  ModalScript script;
  scriptUploadButton(script);
  script.then("the login window", [] { return modal<online::ui::LoginWindow>() != nullptr; },
              [] { QTest::keyClick(modal<online::ui::LoginWindow>(), Qt::Key_Escape); });
  scriptClosePreview(script, "the preview again", [] { return true; });
  window.showPreview();

  EXPECT_TRUE(script.done()) << script.waitingFor();
  // The upload always asks again: the earlier login is gone.
  EXPECT_TRUE(online::LoginUser().isEmpty());
  EXPECT_EQ(server.count("/validate.aspx"), 0);
  EXPECT_FALSE(QFileInfo::exists(jobs::UploadFilePath(window.session())));
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(UploadRoadTest, AFailedUploadFileIsReportedWithTheJobsError) {
  const QString albumFile = writeAlbum(true);
  MainWindow window(*settings);
  openAlbum(window, albumFile);
  // A folder where the upload file goes: it cannot be written.
  ASSERT_TRUE(QDir().mkpath(jobs::UploadFilePath(window.session()) + QStringLiteral("/in-the-way")));
  writeFakeSender();

  ModalScript script;
  scriptUploadButton(script);
  scriptLogin(script);
  scriptClosePreview(script, "the message after the job", [this] { return !prompter.shown().empty(); });
  window.showPreview();

  EXPECT_TRUE(script.done()) << script.waitingFor();
  ASSERT_EQ(prompter.shown().size(), 1u);
  const QString text = prompter.shown()[0].text;
  EXPECT_TRUE(text.startsWith(QStringLiteral("在生成上传文件时，发生错误"))) << text.toStdString();
  EXPECT_TRUE(text.endsWith(QStringLiteral("\n请稍候再试。"))) << text.toStdString();
  EXPECT_GT(text.size(), QStringLiteral("在生成上传文件时，发生错误\n请稍候再试。").size());
  EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("错误"));
  EXPECT_FALSE(QFileInfo::exists(app.path(QStringLiteral("sender-record.txt"))));
}

TEST_F(UploadRoadTest, WithoutTheUploaderTheInstallationIsCalledIncomplete) {
  const QString albumFile = writeAlbum(true);
  MainWindow window(*settings);
  openAlbum(window, albumFile);

  ModalScript script;
  scriptUploadButton(script);
  scriptLogin(script);
  scriptClosePreview(script, "the message after the job", [this] { return !prompter.shown().empty(); });
  window.showPreview();

  EXPECT_TRUE(script.done()) << script.waitingFor();
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("您的软件安装不完全，请重新安装沐朗乐相册书软件"));
  EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("错误"));
  // The upload file stays for the next try.
  QFile written(jobs::UploadFilePath(window.session()));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.read(4), QByteArray("ALBM"));
}

TEST_F(UploadRoadTest, TheUploaderGetsOneArgumentAndTheTicketOnlyInItsEnvironment) {
  const QString albumFile = writeAlbum(true);
  MainWindow window(*settings);
  openAlbum(window, albumFile);
  const QString record = writeFakeSender();
  QSignalSpy started(window.uploadRoad(), &UploadRoad::senderStarted);

  ModalScript script;
  scriptUploadButton(script);
  scriptLogin(script);
  scriptClosePreview(script, "the uploader started", [&] { return !started.isEmpty(); });
  window.showPreview();

  EXPECT_TRUE(script.done()) << script.waitingFor();
  EXPECT_TRUE(prompter.shown().empty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(record); }, 10000));
  QFile file(record);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const QString upload = jobs::UploadFilePath(window.session());
  EXPECT_EQ(lines, (QStringList{QStringLiteral("arg=") + upload + QStringLiteral("*") + QString::fromUtf8(kUser),
                                QStringLiteral("ticket=") + QString::fromLatin1(kTicket),
                                QStringLiteral("host=") + server.root()}));
  QFile written(upload);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.read(4), QByteArray("ALBM"));
}

TEST_F(UploadRoadTest, TheHandBackPostsTheCartPackageWithTheTicketToTheCartPage) {
  const QString albumFile = writeAlbum(true);
  MainWindow window(*settings);
  openAlbum(window, albumFile);
  server.setPage(kAddToCartPath, "<html><head><title>购物车</title></head><body>上传相册</body></html>");

  // Logged in as the upload left it (the host answers on this thread's loop).
  QFuture<bool> login = QtConcurrent::run(
      [root = server.root()] { return online::ValidateLogin(root, QString::fromUtf8(kUser), QStringLiteral("secret")); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return login.isFinished(); }, 10000));
  ASSERT_TRUE(login.result());
  ASSERT_EQ(online::LoginUploadTicket(), QString::fromLatin1(kTicket));

  // A path that is no file does nothing.
  window.addToCart(app.path(QStringLiteral("no-such-upload")));
  EXPECT_FALSE(window.uploadRoad()->isMakingCart());
  // Another album's upload file would put the wrong book into the cart.
  const QString other = app.path(QStringLiteral("other/Upload/别的相册"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(other).absolutePath()));
  QFile otherFile(other);
  ASSERT_TRUE(otherFile.open(QIODevice::WriteOnly));
  otherFile.write("ALBM other");
  otherFile.close();
  window.addToCart(other);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.uploadRoad()->isMakingCart(); }, 10000));
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown()[0].text, QString::fromUtf8(kOtherAlbumText));
  EXPECT_EQ(server.count(kAddToCartPath), 0);
  prompter.clear();

  const QString uploaded = jobs::UploadFilePath(window.session());
  QFile upload(uploaded);
  ASSERT_TRUE(upload.open(QIODevice::WriteOnly));
  upload.write("ALBM uploaded bytes");
  upload.close();
  QSignalSpy opened(window.uploadRoad(), &UploadRoad::cartOpened);
  window.addToCart(uploaded);
  // The digest and the package are made on a worker: the window goes on.
  EXPECT_TRUE(window.uploadRoad()->isMakingCart());
  ASSERT_TRUE(!opened.isEmpty() || opened.wait(30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.count(kAddToCartPath) == 1; }, 20000));

  const test::TestHttpServer::Request* posted = server.last(kAddToCartPath);
  EXPECT_EQ(posted->method, QByteArray("POST"));
  EXPECT_EQ(posted->header("x-upload-ticket"), QByteArray(kTicket));
  ASSERT_TRUE(posted->body.startsWith("ALBM"));
  const QList<QByteArray> sections = Sections(posted->body);
  ASSERT_EQ(sections.size(), 2);
  const QString md5 = QString::fromLatin1(
      QCryptographicHash::hash(QByteArray("ALBM uploaded bytes"), QCryptographicHash::Md5).toHex());
  const QString info = platform::fromCodePage(sections[0]);
  EXPECT_TRUE(info.contains(QStringLiteral("<ALbumMD5>") + md5 + QStringLiteral("</ALbumMD5>"), Qt::CaseInsensitive))
      << info.toStdString();
  EXPECT_TRUE(sections[1].startsWith("\xFF\xD8"));

  // The cart shows in the program's own browser, not modal, the page loaded.
  QDialog* cart = window.uploadRoad()->cartWindow();
  ASSERT_NE(cart, nullptr);
  EXPECT_TRUE(cart->isVisible());
  EXPECT_FALSE(cart->isModal());
  EXPECT_TRUE(QTest::qWaitFor([&] { return cart->windowTitle().startsWith(QStringLiteral("购物车")); }, 20000));
  cart->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.uploadRoad()->cartWindow() == nullptr; }, 5000));
  EXPECT_FALSE(window.facade().isBusy());
}

}  // namespace
}  // namespace vtl::shell::ui
