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
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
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
  typeName(dialog, "   ");
  clickOk();
  typeName(dialog, "a/b");
  clickOk();
  EXPECT_EQ(dialog.name(), QStringLiteral("a/b")) << "a refused name stays to be mended";
  typeName(dialog, QString(252, QLatin1Char('n')));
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
      QString::fromUtf8(kEmptyNameMessage),
      QString::fromUtf8(kCannotMakeFolderMessage),
      QString::fromUtf8(kNameTooLongMessage),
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

// Rows never overlap and the page box keeps its size, however long the name:
// the path line is cut in the middle and keeps the whole path in its tooltip.
TEST_F(AlbumNameDialogTest, ALongNameLeavesEveryRowInItsPlace) {
  const QString latin = QString(252, QLatin1Char('n'));
  const QString chinese = QString(84, QChar(0x957F));  // 252 bytes as a file name
  for (const QString& name : {latin, chinese}) {
    AlbumNameDialog dialog(product);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    typeName(dialog, name);
    QApplication::processEvents();
    const QString path = QDir::toNativeSeparators(albums() + QLatin1Char('/') + name);
    EXPECT_EQ(dialog.pathLine(), path);
    EXPECT_EQ(dialog.pathLabel()->toolTip(), path);
    EXPECT_LE(dialog.width(), dialog.screen()->availableGeometry().width());

    const std::vector<QWidget*> parts = {dialog.nameBox(),   dialog.folderBox(),
                                         dialog.browseButton(), dialog.pageBox(),
                                         dialog.pathLabel(),  dialog.okButton(),
                                         dialog.cancelButton()};
    std::vector<QRect> places;
    for (QWidget* part : parts) {
      ASSERT_TRUE(part->isVisible()) << part->objectName().toStdString();
      const QRect place(part->mapTo(&dialog, QPoint(0, 0)), part->size());
      EXPECT_TRUE(dialog.rect().contains(place)) << part->objectName().toStdString();
      for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_FALSE(places[i].intersects(place))
            << parts[i]->objectName().toStdString() << " over " << part->objectName().toStdString();
      }
      places.push_back(place);
    }
    EXPECT_GE(dialog.pageBox()->width(), dialog.pageBox()->minimumSizeHint().width());
    EXPECT_GE(dialog.pageBox()->height(), dialog.pageBox()->minimumSizeHint().height());
    // The line shows both ends of the path.
    const QString shown = dialog.pathLabel()->text();
    EXPECT_TRUE(shown.startsWith(path.left(3))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(name.right(3))) << shown.toStdString();
    const QLabel* line = dialog.pathLabel();
    EXPECT_LE(line->fontMetrics().horizontalAdvance(shown), line->width());
  }
}

TEST_F(AlbumNameDialogTest, ThePageBoxKeepsToTheProductsLimits) {
  struct Case {
    int minPage, maxPage, fewest, most;
  };
  for (const Case& c : std::vector<Case>{{0, 0, 11, 101},
                                         {20, 60, 21, 59},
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

TEST_F(AlbumNameDialogTest, ThePageBoxStartsAtTheProductsOwnCountAndStepsByWhatABookCanHave) {
  product.PageCount = 11;  // spreads: the product list says 21 页
  product.MinPage = 11;
  product.MaxPage = 50;
  AlbumNameDialog dialog(product);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  EXPECT_EQ(dialog.pageBox()->value(), 21);
  EXPECT_EQ(dialog.pages(), 21);
  const QLabel* spreads = dialog.findChild<QLabel*>(QStringLiteral("lblSpreads"));
  EXPECT_EQ(spreads->text(), QStringLiteral("（11 个跨页）"));

  dialog.pageBox()->setFocus();
  QTest::keyClick(dialog.pageBox(), Qt::Key_Up);
  EXPECT_EQ(dialog.pages(), 23);
  EXPECT_EQ(spreads->text(), QStringLiteral("（12 个跨页）"));
  // A typed even count becomes the count the album will have when the box is left.
  dialog.pageBox()->findChild<QLineEdit*>()->selectAll();
  QTest::keyClicks(dialog.pageBox(), QStringLiteral("20"));
  EXPECT_EQ(dialog.pages(), 19);
  QTest::keyClick(dialog.pageBox(), Qt::Key_Tab);
  EXPECT_EQ(dialog.pageBox()->value(), 19);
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
