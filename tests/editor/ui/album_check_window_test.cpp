// The album check window on the real widget: its rows, a click or Enter on a
// row opening that spread, Esc stopping a check under way and then closing.
#include "editor/ui/album_check_window.h"

#include "tools_window_fixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace vtl::editor::ui {
namespace {

class AlbumCheckWindowTest : public ToolsWindowTest {
 protected:
  bool waitChecked(AlbumCheckWindow& window) {
    return QTest::qWaitFor([&] { return !window.isChecking() && waitIdle(); }, 20000);
  }
  QStringList row(AlbumCheckWindow& window, int r) {
    QTreeWidgetItem* item = window.list()->topLevelItem(r);
    return {item->text(0), item->text(1), item->data(0, AlbumCheckWindow::SpreadRole).toString()};
  }
};

TEST_F(AlbumCheckWindowTest, RowsListTheSpreadsToMendAndAClickOpensOne) {
  AlbumSession& s = album.session;
  album.writePhoto(QStringLiteral("kept.jpg"), QSize(8, 8));
  s.record.Pages[1].UsedFiles = QStringLiteral("*gone.jpg*");
  AlbumCheckWindow window(facade);
  window.show();
  ASSERT_TRUE(window.check());
  EXPECT_TRUE(window.isChecking());
  EXPECT_TRUE(window.progressBar()->isVisible());
  ASSERT_TRUE(waitChecked(window));
  EXPECT_FALSE(window.passed());
  ASSERT_EQ(window.list()->topLevelItemCount(), 4);
  // The stored text keeps its form; the row shows it without a stray comma.
  const QString stored = s.record.Pages[0].CheckResult;
  EXPECT_TRUE(stored.startsWith(QLatin1Char(','))) << stored.toStdString();
  EXPECT_EQ(row(window, 0), QStringList({"封底 | 封面", CheckTextForDisplay(stored), "0"}));
  for (int r = 0; r < 4; ++r) EXPECT_FALSE(row(window, r).at(1).startsWith(QLatin1Char(','))) << r;
  EXPECT_EQ(window.header()->text(), AlbumCheckHeader());
  EXPECT_TRUE(row(window, 1).at(1).endsWith(QStringLiteral("图片不存在")));
  EXPECT_EQ(row(window, 2), QStringList({"3 | 4", "空白图框,空白页面", "2"}));
  EXPECT_EQ(row(window, 3), QStringList({"5 | 6", "空白图框,空白页面", "3"}));
  EXPECT_FALSE(window.progressBar()->isVisible());

  // A click on a row opens its spread.
  QTreeWidget* list = window.list();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->topLevelItem(2)).center());
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(s.currentSpread, 2);
  // Enter on the current row does the same.
  list->setFocus();
  list->setCurrentItem(list->topLevelItem(3));
  QTest::keyClick(list, Qt::Key_Return);
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(s.currentSpread, 3);
}

TEST_F(AlbumCheckWindowTest, AnAlbumWithoutProblemsSaysItIsReady) {
  AlbumSession& s = album.session;
  // The open cover gets a photo in every frame of both pages; the record
  // says the other spreads are fine.
  for (int side : {0, 1}) {
    ASSERT_TRUE(facade.dropTemplate(templatePath, side));
    ASSERT_TRUE(waitIdle());
  }
  for (int i = photoCount; i < 4; ++i) {
    PoolPhoto photo;
    photo.path = album.writePhoto(QStringLiteral("more%1.jpg").arg(i), QSize(64, 48));
    ASSERT_TRUE(AddPhotoToPool(s, photo));
  }
  ASSERT_TRUE(facade.fillEmptyFrames());
  ASSERT_TRUE(waitIdle());
  for (int k = 1; k < 4; ++k) s.record.Pages[k].CheckResult = QStringLiteral("OK");

  AlbumCheckWindow window(facade);
  QSignalSpy checked(&window, &AlbumCheckWindow::checked);
  window.show();
  ASSERT_TRUE(window.check());
  ASSERT_TRUE(waitChecked(window));
  EXPECT_TRUE(window.passed());
  EXPECT_EQ(window.list()->topLevelItemCount(), 0);
  // No heading of problems over an empty list.
  EXPECT_EQ(window.header()->text(),
            QStringLiteral("您的相册已经准备好了：检查没有发现需要解决的问题。"));
  EXPECT_FALSE(window.list()->isVisible());
  EXPECT_TRUE(window.status()->text().isEmpty());
  ASSERT_EQ(checked.count(), 1);
  EXPECT_TRUE(checked.at(0).at(0).toBool());
}

TEST_F(AlbumCheckWindowTest, EscStopsACheckUnderWayThenClosesTheWindow) {
  AlbumCheckWindow window(facade);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Esc comes at once; the check may still win the race on a fast machine,
  // so a few tries are allowed, and each must leave the window open and idle.
  bool stopped = false;
  for (int attempt = 0; attempt < 5 && !stopped; ++attempt) {
    ASSERT_TRUE(window.check());
    QTest::keyClick(&window, Qt::Key_Escape);
    ASSERT_TRUE(waitChecked(window));
    EXPECT_TRUE(window.isVisible());
    stopped = window.status()->text() == QStringLiteral("检查已停止。");
  }
  EXPECT_TRUE(stopped);
  EXPECT_EQ(window.list()->topLevelItemCount(), 0);
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(AlbumCheckWindowTest, NoCheckWhileTheAlbumIsBusy) {
  AlbumCheckWindow window(facade);
  facade.setBusy(true);
  EXPECT_FALSE(window.check());
  EXPECT_FALSE(window.isChecking());
  EXPECT_EQ(window.status()->text(), QStringLiteral("相册正忙或尚未打开，请稍后再检查。"));
  facade.setBusy(false);
}

}  // namespace
}  // namespace vtl::editor::ui
