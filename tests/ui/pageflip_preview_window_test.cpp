// The preview window `frmflash` on a small album: the data is written on a
// worker while the window counts, the book then plays every page, the buttons
// ask what they must and hand the owner their requests, and a cancel or a
// close in the middle of the write leaves things sound.
#include "jobs/flash_preview.h"
#include "jobs/ui/web/pageflip_preview_window.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "support/album_fixture.h"
#include "support/test_folder.h"
#include "ui/player_fixture.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace vtl;
using vtl::jobs::ui::PageflipPreviewWindow;
using vtl::test::AlbumFixture;
using vtl::test::TestFolder;

namespace {

QPushButton* button(PageflipPreviewWindow& window, const char* name) {
  return window.findChild<QPushButton*>(QString::fromLatin1(name));
}

// The movie is stopped: the page is the empty one.
bool stopped(PageflipPreviewWindow& window) {
  return QTest::qWaitFor(
      [&] { return window.view()->url().toString() == QLatin1String("about:blank"); }, 5000);
}

// An application folder of the test's own with the built book face, the
// scripted prompter in place, and an album.
class PreviewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::CopyPlayerFace(QStringLiteral("Book.html"), app.path(QStringLiteral("Data/flash")),
                                     QStringLiteral("Book.html")));
    platform::setAppFolder(app.path());
    platform::setPrompter(&prompter);
  }
  void TearDown() override {
    platform::setPrompter(nullptr);
    platform::setAppFolder(QString());
  }

  TestFolder app;
  platform::ScriptedPrompter prompter;
};

TEST_F(PreviewWindowTest, CountsWhileWritingThenPlaysEveryPage) {
  AlbumFixture album({.spreads = 4});
  ASSERT_TRUE(album.ok());
  PageflipPreviewWindow window(album.session);
  QSignalSpy busy(&window, &PageflipPreviewWindow::busyChanged);
  QSignalSpy loaded(&window, &PageflipPreviewWindow::playerLoaded);
  window.show();

  // The write has begun on a worker; this thread is free and shows the count.
  EXPECT_TRUE(window.isBusy());
  EXPECT_TRUE(window.isStatusShown());
  EXPECT_TRUE(window.statusText().startsWith(QString::fromUtf8(jobs::kPageflipProgressCaption)));
  EXPECT_TRUE(window.statusText().endsWith(QLatin1Char('%')));
  EXPECT_FALSE(button(window, "Command3")->isEnabled());
  EXPECT_TRUE(button(window, "Command1")->isEnabled());

  ASSERT_TRUE(loaded.wait(30000));
  EXPECT_TRUE(loaded.first().first().toBool());
  EXPECT_FALSE(window.isBusy());
  ASSERT_EQ(busy.size(), 2);
  EXPECT_FALSE(window.isStatusShown());
  ASSERT_TRUE(window.outcome().ok) << window.outcome().error.toStdString();

  const QString xml = app.path(QStringLiteral("Data/flash/photo/pagedata.xml"));
  const int written = test::PageDataCount(xml);
  EXPECT_EQ(written, window.outcome().pageCount);
  EXPECT_EQ(written, 2 * 4);  // the cover twice and two pages of every other spread
  EXPECT_EQ(test::WaitForPlayerPages(window.view()), written);
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(PreviewWindowTest, TheUploadButtonIsOfferedByTheOwnerAndStopsTheBook) {
  AlbumFixture album({.spreads = 2});
  ASSERT_TRUE(album.ok());
  PageflipPreviewWindow plain(album.session);
  EXPECT_FALSE(plain.uploadButton()->isVisibleTo(&plain));

  PageflipPreviewWindow window(album.session);
  window.setUploadOffered(true);
  QSignalSpy loaded(&window, &PageflipPreviewWindow::playerLoaded);
  QSignalSpy upload(&window, &PageflipPreviewWindow::uploadRequested);
  window.show();
  // Not while the data is written: the upload reads the same album.
  EXPECT_TRUE(window.uploadButton()->isVisible());
  EXPECT_FALSE(window.uploadButton()->isEnabled());
  ASSERT_TRUE(loaded.wait(30000));
  EXPECT_TRUE(window.uploadButton()->isEnabled());
  EXPECT_EQ(window.uploadButton()->text(), QStringLiteral("上传"));
  EXPECT_EQ(window.uploadButton()->objectName(), QStringLiteral("Command2"));

  // First in the keyboard's walk; Space presses it.
  QWidget* next = window.uploadButton()->nextInFocusChain();
  while (next && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
  EXPECT_EQ(next, button(window, "Command3"));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.uploadButton()->setFocus();
  QTest::keyClick(window.uploadButton(), Qt::Key_Space);
  EXPECT_EQ(upload.size(), 1);
  EXPECT_TRUE(stopped(window)) << "the movie stops";
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(PreviewWindowTest, ButtonsAskThenHandTheirRequestsToTheOwner) {
  AlbumFixture album({.spreads = 2});
  ASSERT_TRUE(album.ok());
  PageflipPreviewWindow window(album.session);
  QSignalSpy loaded(&window, &PageflipPreviewWindow::playerLoaded);
  QSignalSpy eAlbum(&window, &PageflipPreviewWindow::eAlbumRequested);
  QSignalSpy screensaver(&window, &PageflipPreviewWindow::screensaverRequested);
  QSignalSpy pdf(&window, &PageflipPreviewWindow::pdfRequested);
  window.show();
  ASSERT_TRUE(loaded.wait(30000));
  ASSERT_TRUE(loaded.first().first().toBool());

  // E-album with music: the question, then several songs in the order picked.
  const QStringList songs{QStringLiteral("/music/b.mp3"), QStringLiteral("/music/a.mp3")};
  prompter.answerQuestions({true});
  prompter.answerFileLists({songs});
  QTest::mouseClick(button(window, "Command3"), Qt::LeftButton);
  ASSERT_EQ(eAlbum.size(), 1);
  EXPECT_EQ(eAlbum.takeFirst().first().toStringList(), songs);
  EXPECT_TRUE(stopped(window)) << "the movie stops";
  ASSERT_EQ(prompter.shown().size(), 2u);
  EXPECT_EQ(prompter.shown()[0].kind, platform::ScriptedPrompter::Shown::Question);
  EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("您是否想为您的电子相册添加音乐？"));
  EXPECT_EQ(prompter.shown()[1].kind, platform::ScriptedPrompter::Shown::FileChoice);
  EXPECT_EQ(prompter.shown()[1].title, QStringLiteral("选择音乐"));
  EXPECT_EQ(prompter.shown()[1].filter, QStringLiteral("*.mp3|*.mp3"));

  // No music: no file dialog, the job still runs, without songs.
  prompter.clear();
  prompter.answerQuestions({false});
  QTest::mouseClick(button(window, "Command3"), Qt::LeftButton);
  ASSERT_EQ(eAlbum.size(), 1);
  EXPECT_TRUE(eAlbum.takeFirst().first().toStringList().isEmpty());
  EXPECT_EQ(prompter.shown().size(), 1u);

  window.replay();
  ASSERT_TRUE(loaded.wait(20000));
  QTest::mouseClick(button(window, "Command4"), Qt::LeftButton);
  EXPECT_EQ(screensaver.size(), 1);
  EXPECT_TRUE(stopped(window));

  // PDF: the save choice; a cancel leaves the book playing; a name gets its ".pdf".
  loaded.clear();
  window.replay();
  ASSERT_TRUE(loaded.wait(20000));
  prompter.clear();
  QTest::mouseClick(button(window, "CommandPdf"), Qt::LeftButton);
  EXPECT_TRUE(pdf.isEmpty());
  EXPECT_NE(window.view()->url().toString(), QStringLiteral("about:blank"));
  prompter.answerFiles({app.path(QStringLiteral("out/book"))});
  QTest::mouseClick(button(window, "CommandPdf"), Qt::LeftButton);
  ASSERT_EQ(pdf.size(), 1);
  EXPECT_EQ(pdf.takeFirst().first().toString(), app.path(QStringLiteral("out/book.pdf")));
  EXPECT_TRUE(stopped(window));
  ASSERT_EQ(prompter.shown().size(), 2u);
  EXPECT_EQ(prompter.shown()[1].title, QStringLiteral("导出PDF"));

  // Tab walks the buttons in the order they stand.
  QStringList tabOrder;
  QWidget* next = button(window, "Command3");
  for (int i = 0; i < 4 && next; ++i, next = next->nextInFocusChain()) {
    while (next && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
    if (next) tabOrder << next->objectName();
  }
  EXPECT_EQ(tabOrder, (QStringList{QStringLiteral("Command3"), QStringLiteral("Command4"),
                                   QStringLiteral("CommandPdf"), QStringLiteral("Command1")}));

  QSignalSpy finished(&window, &QDialog::finished);
  QTest::mouseClick(button(window, "Command1"), Qt::LeftButton);
  EXPECT_EQ(finished.size(), 1);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(PreviewWindowTest, EscDuringTheWriteCancelsItAndTheWindowStaysUsable) {
  AlbumFixture album({.spreads = 24, .maxPage = 60});
  ASSERT_TRUE(album.ok());
  PageflipPreviewWindow window(album.session);
  QSignalSpy busy(&window, &PageflipPreviewWindow::busyChanged);
  QSignalSpy screensaver(&window, &PageflipPreviewWindow::screensaverRequested);
  window.show();
  ASSERT_TRUE(window.isBusy());
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_TRUE(window.isVisible());

  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isBusy(); }, 30000));
  EXPECT_TRUE(window.outcome().cancelled);
  EXPECT_FALSE(window.outcome().ok);
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.isStatusShown());
  EXPECT_EQ(window.statusText(), QString::fromUtf8(jobs::kPreviewCancelledText));

  // Usable: the buttons are back and answer.
  QPushButton* saver = button(window, "Command4");
  ASSERT_TRUE(saver->isEnabled());
  QTest::mouseClick(saver, Qt::LeftButton);
  EXPECT_EQ(screensaver.size(), 1);

  // Esc now closes.
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(PreviewWindowTest, CloseDuringTheWriteWaitsForTheWorkerThenCloses) {
  AlbumFixture album({.spreads = 24, .maxPage = 60});
  ASSERT_TRUE(album.ok());
  PageflipPreviewWindow window(album.session);
  QSignalSpy finished(&window, &QDialog::finished);
  window.show();
  ASSERT_TRUE(window.isBusy());
  QTest::mouseClick(button(window, "Command1"), Qt::LeftButton);
  // The worker still reads the session: the window keeps it until it ends.
  EXPECT_TRUE(window.isBusy());
  ASSERT_TRUE(finished.wait(30000));
  EXPECT_FALSE(window.isBusy());
  EXPECT_FALSE(window.isVisible());
}

TEST_F(PreviewWindowTest, AMissingPlayerIsSaidInThePlayersPlace) {
  ASSERT_TRUE(QFile::remove(app.path(QStringLiteral("Data/flash/Book.html"))));
  AlbumFixture album({.spreads = 1});
  ASSERT_TRUE(album.ok());
  PageflipPreviewWindow window(album.session);
  QSignalSpy loaded(&window, &PageflipPreviewWindow::playerLoaded);
  window.show();
  ASSERT_TRUE(loaded.wait(30000));
  EXPECT_FALSE(loaded.first().first().toBool());
  EXPECT_TRUE(window.isStatusShown());
  EXPECT_TRUE(window.statusText().startsWith(QString::fromUtf8(jobs::kPlayerMissingText)));
  EXPECT_TRUE(button(window, "Command3")->isEnabled());
}

}  // namespace
