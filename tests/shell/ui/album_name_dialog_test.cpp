#include "shell/ui/album_name_dialog.h"

#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "shell/album_workflow_name.h"
#include "support/app_folder_test.h"
#include "support/test_folder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace vtl::shell::ui {
namespace {

// Chinese is typed through an input method: the text arrives committed.
void typeText(QWidget* box, const QString& text) {
  QInputMethodEvent typed;
  typed.setCommitString(text);
  QApplication::sendEvent(box, &typed);
}

class AlbumNameDialogTest : public test::AppFolderTest {
 protected:
  void typeName(AlbumNameDialog& dialog, const QString& name) {
    dialog.nameBox()->clear();
    typeText(dialog.nameBox(), name);
  }

  album::AlbumRecord product;
};

TEST_F(AlbumNameDialogTest, OkShowsTheRulesMessagesInOrderAndStaysUntilANameIsTaken) {
  ASSERT_TRUE(QDir().mkpath(albums() + "/旅行/page"));
  app.write("My Albums/旅行/旅行.alb", "old album");
  ASSERT_TRUE(QDir().mkpath(albums() + "/笔记"));
  app.write("My Albums/笔记/notes.txt", "not an album");

  AlbumNameDialog dialog(product);
  dialog.show();
  const auto clickOk = [&] { QTest::mouseClick(dialog.okButton(), Qt::LeftButton); };

  clickOk();  // nothing typed
  typeName(dialog, "a/b");
  clickOk();
  typeName(dialog, "旅行");
  prompter.answerQuestions({false});
  clickOk();  // No keeps the old album and the dialog
  typeName(dialog, "笔记");
  prompter.answerQuestions({true});
  clickOk();  // not an album folder: never overwritten
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.takeAlbumFolder(), nullptr);

  const QStringList expected = {
      QString::fromUtf8(kEmptyNameMessage),
      QString::fromUtf8(kCannotMakeFolderMessage),
      QString::fromUtf8(kAlbumExistsQuestion),
      QString::fromUtf8(kAlbumExistsQuestion),
      QString::fromUtf8(kCannotOverwriteMessage),
  };
  EXPECT_EQ(prompter.texts(), expected);
  for (const auto& shown : prompter.shown()) EXPECT_EQ(shown.title, QString::fromUtf8(kNoticeTitle));
  EXPECT_EQ(app.read("My Albums/旅行/旅行.alb"), QByteArray("old album"));
  EXPECT_TRUE(QFileInfo::exists(albums() + "/笔记/notes.txt"));

  // Yes over an album: taken; the old one stays until the new one is written.
  typeName(dialog, "旅行");
  prompter.answerQuestions({true});
  clickOk();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const auto made = dialog.takeAlbumFolder();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(QDir::cleanPath(made->finalFolder()), QDir::cleanPath(albums() + "/旅行"));
  EXPECT_TRUE(QFileInfo(made->buildFolder()).isDir());
  EXPECT_EQ(app.read("My Albums/旅行/旅行.alb"), QByteArray("old album"));
  EXPECT_EQ(dialog.photoPrompt(), PhotoPrompt(dialog.pages(), 0));
}

TEST_F(AlbumNameDialogTest, ThePathLineFollowsTheBoxesAndTheBrowserCleansItsFolder) {
  AlbumNameDialog dialog(product);
  dialog.show();
  EXPECT_EQ(dialog.folder(), albums());
  typeText(dialog.nameBox(), QStringLiteral("夏天"));
  EXPECT_EQ(dialog.pathLine(), QDir::toNativeSeparators(albums() + "/夏天"));

  QString startedAt;
  dialog.setFolderBrowser([&](QWidget*, const QString& start) {
    startedAt = start;
    return app.path("elsewhere/") + QChar(0) + QStringLiteral("junk");
  });
  QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
  EXPECT_EQ(startedAt, albums());
  EXPECT_EQ(dialog.folder(), app.path("elsewhere"));
  EXPECT_EQ(dialog.pathLine(), QDir::toNativeSeparators(app.path("elsewhere") + "/夏天"));

  // A cancelled browser leaves the folder alone.
  dialog.setFolderBrowser([](QWidget*, const QString&) { return QString(); });
  QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.folder(), app.path("elsewhere"));
}

TEST_F(AlbumNameDialogTest, ThePageBoxKeepsToTheProductsLimits) {
  struct Case {
    int minPage, maxPage, fewest, most;
  };
  for (const Case& c : std::vector<Case>{{0, 0, 11, 101},
                                         {20, 60, 20, 60},
                                         {5, 500, 11, 101},
                                         {60, 20, 11, 101}}) {
    product.MinPage = c.minPage;
    product.MaxPage = c.maxPage;
    AlbumNameDialog dialog(product);
    EXPECT_EQ(dialog.pageBox()->minimum(), c.fewest) << c.minPage << "-" << c.maxPage;
    EXPECT_EQ(dialog.pageBox()->maximum(), c.most) << c.minPage << "-" << c.maxPage;
    dialog.pageBox()->setValue(c.most + 10);
    EXPECT_EQ(dialog.pages(), c.most);
  }
}

TEST_F(AlbumNameDialogTest, TheKeyboardWalksTheBoxesEnterConfirmsEscCancels) {
  AlbumNameDialog dialog(product);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  EXPECT_EQ(QApplication::focusWidget(), dialog.nameBox());
  const std::vector<QWidget*> chain = {dialog.folderBox(), dialog.browseButton(),
                                       dialog.pageBox(), dialog.okButton(),
                                       dialog.cancelButton()};
  for (QWidget* next : chain) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }

  dialog.nameBox()->setFocus();
  QTest::keyClick(dialog.nameBox(), Qt::Key_Return);  // an empty name: the message, still open
  EXPECT_EQ(prompter.texts(), QStringList({QString::fromUtf8(kEmptyNameMessage)}));
  EXPECT_TRUE(dialog.isVisible());
  typeText(dialog.nameBox(), QStringLiteral("秋天"));
  QTest::keyClick(dialog.nameBox(), Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_NE(dialog.takeAlbumFolder(), nullptr);

  AlbumNameDialog other(product);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  QTest::keyClick(&other, Qt::Key_Escape);
  EXPECT_FALSE(other.isVisible());
  EXPECT_EQ(other.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace vtl::shell::ui
