/*
 * Drives DownloadWindow against a local TestHttpServer. The window fetches an album description,
 * downloads each template it lists, and then either closes accepted and emits productInstalled, or
 * closes rejected after one message from the scripted prompter. Each test gets a fresh app folder
 * with the standard layout and a scratch folder where real template files are built with
 * WriteTemplateFile, so the served bytes pass the template check. A slow page holds its response
 * until release(), which lets a test cancel in the middle of a download.
 */
#include "online/ui/download_window.h"

#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "support/test_folder.h"
#include "support/test_http_server.h"
#include "template/template_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vtl::online::ui {
namespace {

class DownloadWindowTest : public ::testing::Test {
 protected:
  // The prompter and the app folder are process-wide settings, and TearDown clears both so no
  // later test sees this fixture's folders.
  void SetUp() override {
    platform::setPrompter(&prompter);
    platform::setAppFolder(app.path());
    ASSERT_TRUE(platform::ensureAppFolderLayout());
  }
  void TearDown() override {
    platform::setPrompter(nullptr);
    platform::setAppFolder(QString());
  }

  // Writes a real template with a 4096-byte body and returns the file's bytes. Calling it again
  // with the same name gives the same bytes, which the byte-count check below relies on.
  QByteArray templateFile(const QString& name) {
    templates::TemplateHeader header;
    header.name = name.toLatin1();
    const QString path = scratch.path(name + QStringLiteral(".tpt"));
    EXPECT_TRUE(templates::WriteTemplateFile(path, header, QByteArray(), QByteArray(4096, 'L')));
    return scratch.read(name + QStringLiteral(".tpt"));
  }
  // Builds an album description with size 2 and one page holding two templates, left and right.
  // Each template has a download URL on this server under /template/, and an empty ID leaves the
  // second slot blank.
  QByteArray description(const QString& albumId, const QString& left, const QString& right) const {
    const QString url = server.root() + QStringLiteral("/template/");
    return QStringLiteral("<AlbumInfo><AlbumID>%1</AlbumID><AlbumSize>2</AlbumSize><ALbumPageCount>1</ALbumPageCount>"
                          "<TempLates><TempLateINDEX1><TemplateID0>%2</TemplateID0><TemplateID1>%3</TemplateID1>"
                          "<TemplateDownloadUrl0>%4%2.tpt</TemplateDownloadUrl0><TemplateDownloadUrl1>%4%3.tpt</TemplateDownloadUrl1>"
                          "</TempLateINDEX1></TempLates></AlbumInfo>")
        .arg(albumId, left, right, url)
        .toUtf8();
  }
  QString request(const QByteArray& target) const { return server.root().mid(7) + QString::fromLatin1(target); }
  // Lists the product files in Data/Album, which failed and cancelled runs must leave empty.
  QStringList products() const { return QDir(app.path(QStringLiteral("Data/Album"))).entryList(QDir::Files); }

  test::TestFolder app;
  test::TestFolder scratch;
  platform::ScriptedPrompter prompter;
  test::TestHttpServer server;
};

TEST_F(DownloadWindowTest, DownloadsAndClosesItselfWithTheProduct) {
  server.setPage("/template/L.tpt", templateFile(QStringLiteral("L")));
  server.setPage("/template/R.tpt", templateFile(QStringLiteral("R")));
  server.setPage("/d?id=3", description(QStringLiteral("P3"), QStringLiteral("L"), QStringLiteral("R")));
  DownloadWindow window(request("/d?id=3"), FromProductWindow, nullptr, server.root());
  QSignalSpy installed(&window, &DownloadWindow::productInstalled);
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 20000));
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_EQ(window.outcome().result, DownloadOutcome::Done);
  ASSERT_EQ(installed.size(), 1);
  // The signal carries the album size from the description, the album ID and the path of the
  // installed product file.
  EXPECT_EQ(installed.front().at(0).toInt(), 2);
  EXPECT_EQ(installed.front().at(1).toString(), QStringLiteral("P3"));
  EXPECT_TRUE(QFileInfo::exists(installed.front().at(2).toString()));
  EXPECT_EQ(window.overallBar()->value(), 100);
  EXPECT_EQ(window.transferBar()->value(), 100);
  // R is the last file downloaded, so the byte label shows its full size as done/total.
  const QString bytes = QString::number(templateFile(QStringLiteral("R")).size());
  EXPECT_EQ(window.bytesLabel()->text(), bytes + QLatin1Char('/') + bytes);
  EXPECT_EQ(window.statusLabel()->text(), QStringLiteral("正在下载第1页模版"));
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(DownloadWindowTest, FailureShowsTheDownloadMessageAndWritesNothing) {
  // A page that is no album description makes the download fail.
  server.setPage("/d", "<html><body>Service Unavailable");
  DownloadWindow window(request("/d"), FromElsewhere, nullptr, server.root());
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 20000));
  EXPECT_EQ(window.result(), QDialog::Rejected);
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_EQ(prompter.shown().front().text, QStringLiteral("无法下载相册，该检查网络后重试"));
  EXPECT_EQ(prompter.shown().front().title, QStringLiteral("错误"));
  EXPECT_TRUE(products().isEmpty());
}

TEST_F(DownloadWindowTest, RequestOffTheServiceHostIsRefusedWithTheSameMessage) {
  // The request names a host other than the service root, so it is refused before anything is
  // sent, and the server records no request.
  DownloadWindow window(QStringLiteral("198.51.100.7/makeonelikethis.aspx?id=1"), FromElsewhere, nullptr, server.root());
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 20000));
  EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("无法下载相册，该检查网络后重试")});
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(products().isEmpty());
}

TEST_F(DownloadWindowTest, CancelByButtonOrEscStopsQuietly) {
  // Each pass uses its own slow path and ID, so the request held in the first pass does not count
  // toward the wait in the second.
  for (const bool byEsc : {false, true}) {
    SCOPED_TRACE(byEsc ? "Esc" : "button");
    const QByteArray slow = byEsc ? "/template/S2.tpt" : "/template/S1.tpt";
    const QString id = byEsc ? QStringLiteral("S2") : QStringLiteral("S1");
    server.setSlow(slow, templateFile(id));
    server.setPage("/d", description(QStringLiteral("PC"), id, QString()));
    DownloadWindow window(request("/d"), FromProductWindow, nullptr, server.root());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Waiting until the server has the request makes the cancel land while the template is still
    // in transit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.count(slow) == 1; }, 10000));
    EXPECT_TRUE(window.running());
    if (byEsc) {
      QTest::keyClick(&window, Qt::Key_Escape);
    } else {
      QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000));
    EXPECT_EQ(window.outcome().result, DownloadOutcome::Cancelled);
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_TRUE(products().isEmpty());
    // The partly downloaded template must not be left in the template folder.
    EXPECT_FALSE(QFileInfo::exists(app.path(QStringLiteral("Data/template/") + id + QStringLiteral(".tpt"))));
    // Lets the held response go, so the server is free before the next pass.
    server.release(slow);
  }
}

}  // namespace
}  // namespace vtl::online::ui
