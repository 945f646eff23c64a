/*
 * Tests the dialog that lists saved albums under the albums folder and opens, browses for or
 * deletes them. Each test writes album files through the AppFolderTest fixture and scripts the
 * prompter's answers to questions and file dialogs. Most tests replace the job launcher with a
 * stub that records the command and file and returns a chosen outcome, so no real open runs. The
 * last tests use a real saved album, the real job and the program settings file.
 */
#include "shell/ui/load_album_dialog.h"

#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "editor/album_save.h"
#include "editor/album_session.h"
#include "editor/editor_facade.h"
#include "jobs/job_commands.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "shell/album_workflow_name.h"
#include "shell/program_settings.h"
#include "support/album_fixture.h"
#include "support/app_folder_test.h"
#include "support/test_folder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace vtl::shell::ui {
namespace {

class LoadAlbumDialogTest : public test::AppFolderTest {
 protected:
  // Column 0 holds the album name. The list is read in row order so tests can compare the whole
  // listing.
  static QStringList names(const QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(0);
    return out;
  }
  // The ASSERT ends only this helper, not the test, if the name is missing or appears twice. Later
  // checks then fail on the unchanged selection.
  void select(LoadAlbumDialog& dialog, const QString& name) {
    const auto found = dialog.list()->findItems(name, Qt::MatchExactly, 0);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    dialog.list()->setCurrentItem(found.first());
  }

  editor::AlbumSession session;
  // The {} gives the runner no workers; opening only works through a launcher stub or, in the
  // Enter test, the dialog's own path.
  jobs::JobRunner runner{session, {}};
};

TEST_F(LoadAlbumDialogTest, TheListIsDepthFirstWithTheNameInBoldAndTheTime) {
  writeAlbumFile("b/b.alb", "乙");
  writeAlbumFile("z.alb", "丙");
  writeAlbumFile("a/inner/deep.alb", "丁");
  writeAlbumFile("a/a.alb", "甲");
  // The upper-case extension is still listed, but broken.alb, which is not an album, is left out:
  // 5 of 6 files.
  writeAlbumFile("a.ALB", "戊");
  app.write("My Albums/broken.alb", "not an album");

  LoadAlbumDialog dialog(runner);
  // A folder's own files by name, then each sub-folder by name.
  EXPECT_EQ(names(dialog.list()), QStringList({"戊", "丙", "甲", "丁", "乙"}));
  // albums() runs parallel to the rows, so entry i describes row i.
  ASSERT_EQ(dialog.albums().size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const QTreeWidgetItem* item = dialog.list()->topLevelItem(i);
    EXPECT_TRUE(item->font(0).bold());
    EXPECT_FALSE(item->font(1).bold());
    const QDateTime modified = QFileInfo(dialog.albums()[i].path).lastModified();
    EXPECT_EQ(item->text(1), modified.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
  }
  EXPECT_EQ(dialog.list()->currentItem(), dialog.list()->topLevelItem(0));
}

TEST_F(LoadAlbumDialogTest, DeleteAsksAndAFailureKeepsTheEntry) {
  const QString trip = writeAlbumFile("trip/trip.alb", "旅行");
  const QString loose = writeAlbumFile("loose.alb", "散");
  LoadAlbumDialog dialog(runner);
  dialog.show();
  ASSERT_EQ(names(dialog.list()), QStringList({"散", "旅行"}));

  // The file went behind the dialog's back: the deletion fails and says so.
  ASSERT_TRUE(QFile::remove(loose));
  select(dialog, "散");
  prompter.answerQuestions({true});
  QTest::mouseClick(dialog.deleteButton(), Qt::LeftButton);
  // Two prompts, the confirmation and then the error, both naming the album in quotes.
  EXPECT_EQ(prompter.texts(), QStringList({"确定要删除相册 \"散\" 吗？",
                                           "删除相册 \"散\" 时发生错误，请稍候再试。"}));
  EXPECT_EQ(prompter.shown()[1].title, QString::fromUtf8(kDeleteAlbumTitle));
  EXPECT_EQ(names(dialog.list()), QStringList({"散", "旅行"}));

  // No keeps it; Yes (here from the Delete key) takes the album's folder.
  prompter.clear();
  select(dialog, "旅行");
  QTest::mouseClick(dialog.deleteButton(), Qt::LeftButton);  // No by default
  EXPECT_EQ(names(dialog.list()), QStringList({"散", "旅行"}));
  EXPECT_TRUE(QFileInfo::exists(trip));
  prompter.answerQuestions({true});
  // The Delete key on the list asks the same question as the button.
  QTest::keyClick(dialog.list(), Qt::Key_Delete);
  EXPECT_EQ(names(dialog.list()), QStringList({"散"}));
  EXPECT_EQ(dialog.albums().size(), 1u);
  // The album's whole folder goes, not only its .alb file.
  EXPECT_FALSE(QFileInfo::exists(albums() + "/trip"));
  // After clear: one question for the refused press and one for the accepted press, and no error.
  EXPECT_EQ(prompter.texts().size(), 2);
}

TEST_F(LoadAlbumDialogTest, OpenRunsTheOpenJobOnTheChosenFileAndBrowseUsesTheAlbumFilter) {
  const QString trip = writeAlbumFile("trip/trip.alb", "旅行");
  const QString other = writeAlbumFile("other/other.alb", "别的");
  LoadAlbumDialog dialog(runner);
  QStringList launched;
  jobs::JobOutcome outcome = jobs::JobOutcome::Failed;
  dialog.setJobLauncher([&](jobs::JobRunner& r, QWidget* owner) {
    // The job is parented to the dialog, so the progress window sits over it.
    EXPECT_EQ(owner, &dialog);
    launched << r.CurrentJobCommand + " " + r.request.albumFile;
    jobs::JobResult result;
    result.outcome = outcome;
    return result;
  });
  dialog.show();

  // A job that fails keeps the dialog for another choice.
  select(dialog, "旅行");
  QTest::keyClick(dialog.list(), Qt::Key_Return);
  EXPECT_EQ(launched, QStringList({"OPENALBUM " + trip}));
  // A failed outcome leaves the dialog open for another choice.
  EXPECT_TRUE(dialog.isVisible());

  // A file gone since the listing: the message, no job.
  ASSERT_TRUE(QFile::remove(trip));
  QTest::mouseClick(dialog.openButton(), Qt::LeftButton);
  EXPECT_EQ(prompter.texts(), QStringList({QString::fromUtf8(kMissingAlbumMessage)}));
  // The open button checks that the file still exists before launching, so the count stays at 1.
  EXPECT_EQ(launched.size(), 1);

  // Browse: cancelled does nothing; a file is opened and the dialog closes.
  prompter.clear();
  // No file answer is queued, so the file dialog counts as cancelled and nothing launches.
  QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
  EXPECT_EQ(launched.size(), 1);
  outcome = jobs::JobOutcome::Done;
  prompter.answerFiles({other});
  QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
  // The prompter also records file dialogs: the cancelled one and the answered one since clear.
  ASSERT_EQ(prompter.shown().size(), 2u);
  EXPECT_EQ(prompter.shown()[1].title, QString::fromUtf8(kOpenAlbumTitle));
  EXPECT_EQ(prompter.shown()[1].filter, QString::fromUtf8(kAlbumFileFilter));
  EXPECT_EQ(launched.last(), "OPENALBUM " + other);
  EXPECT_FALSE(dialog.isVisible());
  // Only a Done outcome closes the dialog, and it closes as Accepted.
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Albums outside "My Albums": Browse starts where the last one was chosen
// from, across runs of the program, and a double-click still opens a listed
// one.
TEST_F(LoadAlbumDialogTest, BrowseStartsInTheFolderLastChosenFromAndRemembersIt) {
  const QString listed = writeAlbumFile("trip/trip.alb", "旅行");
  // Written outside My Albums, so it can only be reached by Browse.
  const QString outside = app.write("elsewhere/book/book.alb", "ABUM");
  const QString file = app.path(QStringLiteral("settings/desktop.ini"));
  QStringList launched;
  const auto launcher = [&](jobs::JobRunner& r, QWidget*) {
    launched << r.request.albumFile;
    jobs::JobResult result;
    result.outcome = jobs::JobOutcome::Done;
    return result;
  };
  {
    ProgramSettings settings(file);
    LoadAlbumDialog dialog(runner);
    dialog.setProgramSettings(&settings);
    dialog.setJobLauncher(launcher);
    // The label names the listed place with native separators.
    EXPECT_TRUE(dialog.placeLabel()->text().contains(QDir::toNativeSeparators(albums())));
    dialog.show();
    // Cancelled: nothing is remembered.
    QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
    // With no folder remembered, Browse starts in the default albums folder.
    EXPECT_EQ(prompter.shown().back().start, DefaultAlbumsFolder());
    EXPECT_TRUE(settings.albumFolder().isEmpty());
    prompter.answerFiles({outside});
    QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
    EXPECT_EQ(launched, QStringList{outside});
  }
  ProgramSettings again(file);
  // The folder of the chosen file is stored, not the file itself.
  EXPECT_EQ(again.albumFolder(), QFileInfo(outside).absolutePath());
  LoadAlbumDialog dialog(runner);
  dialog.setProgramSettings(&again);
  dialog.setJobLauncher(launcher);
  dialog.show();
  QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
  EXPECT_EQ(prompter.shown().back().start, QFileInfo(outside).absolutePath());

  select(dialog, "旅行");
  QTreeWidgetItem* item = dialog.list()->currentItem();
  const QPoint at = dialog.list()->visualItemRect(item).center();
  // As a hand does it: a click, then the second press that makes it double.
  QTest::mouseClick(dialog.list()->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(dialog.list()->viewport(), Qt::LeftButton, {}, at);
  // A listed album opens from its path in the listing, not from the remembered folder.
  EXPECT_EQ(launched.last(), listed);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(LoadAlbumDialogTest, EnterOpensTheAlbumInTheProgressWindowAndTheDialogCloses) {
  test::AlbumFixture saved({.spreads = 3});
  ASSERT_TRUE(editor::SaveAlbumFile(saved.session, saved.session.albumFilePath()));
  editor::EditorFacade facade(session);
  std::vector<bool> busy;
  QObject::connect(&facade, &editor::EditorFacade::busyChanged,
                   [&](bool value) { busy.push_back(value); });
  // The fourth argument is the folder to list, here the fixture's, and the facade is the one the
  // open job must hold busy.
  LoadAlbumDialog dialog(runner, nullptr, &facade, saved.folder.path());
  dialog.show();
  ASSERT_EQ(names(dialog.list()), QStringList({saved.session.record.Name}));

  // No launcher is set, so the real open job runs and loads the album into the test's session.
  QTest::keyClick(dialog.list(), Qt::Key_Return);
  EXPECT_EQ(dialog.openResult().outcome, jobs::JobOutcome::Done);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(session.record.Name, saved.session.record.Name);
  // One strip entry per saved spread.
  EXPECT_EQ(session.strip.size(), 3u);
  EXPECT_EQ(busy, std::vector<bool>({true, false}));  // the facade kept away while it ran
  // A clean open shows no message or question.
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(LoadAlbumDialogTest, TheKeyboardReachesEveryButtonAndEscCloses) {
  writeAlbumFile("trip/trip.alb", "旅行");
  LoadAlbumDialog dialog(runner);
  dialog.show();
  // The focus checks need the dialog active; the list has focus first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  EXPECT_EQ(QApplication::focusWidget(), dialog.list());
  // Tab order: list, open, browse, close, delete.
  for (QWidget* next : std::vector<QWidget*>{dialog.openButton(), dialog.browseButton(),
                                             dialog.closeButton(), dialog.deleteButton()}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  // Escape closes as Rejected, without opening anything.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace vtl::shell::ui
