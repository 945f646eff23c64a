// The tool panel in the main window on the screens people have: at 1366 x 768
// and at 1600 x 1000, less a title bar, with an album open, every button and
// option of the panel shows whole without scrolling, the history shows whole
// rows, and the template list the blank-page hint names is on the left.
#include "shell/ui/main_window.h"

#include "editor/album_save.h"
#include "editor/ui/tool_panel_view.h"
#include "shell/album_workflow_name.h"
#include "shell/program_settings.h"
#include "support/album_fixture.h"
#include "support/app_folder_test.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUndoView>

#include <gtest/gtest.h>

namespace vtl::shell::ui {
namespace {

class ToolPanelFitTest : public test::AppFolderTest {
 protected:
  void SetUp() override {
    test::AppFolderTest::SetUp();
    settings = std::make_unique<ProgramSettings>(app.path(QStringLiteral("settings/folimora.ini")));
    ASSERT_TRUE(album.ok());
    ASSERT_TRUE(editor::SaveAlbumFile(album.session, album.session.albumFilePath()));
  }

  std::unique_ptr<ProgramSettings> settings;
  test::AlbumFixture album{{.spreads = 6, .maxPage = 20, .minPage = 3}};
};

// What a maximised window gets of the screen under a title bar.
constexpr int kTitleBar = 30;

TEST_F(ToolPanelFitTest, EveryButtonShowsWithoutScrollingAndTheHistoryShowsWholeRows) {
  for (const QSize screen : {QSize(1366, 768), QSize(1600, 1000)}) {
    SCOPED_TRACE(QStringLiteral("%1 x %2").arg(screen.width()).arg(screen.height()).toStdString());
    MainWindow window(*settings);
    window.resize(screen.width(), screen.height() - kTitleBar);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(window.facade().openAlbum(album.session.albumFilePath()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.facade().isBusy(); }, 10000));
    QApplication::processEvents();

    editor::ui::ToolPanelView* panel = window.toolPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(window.dock(MainWindow::ToolDock)->isVisible());
    auto* scroll = qobject_cast<QScrollArea*>(window.dock(MainWindow::ToolDock)->widget());
    ASSERT_NE(scroll, nullptr);
    QWidget* shown = scroll->viewport();
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << "the panel scrolls";
    const QRect visible = shown->rect();
    const QList<QAbstractButton*> buttons = panel->findChildren<QAbstractButton*>();
    ASSERT_GE(buttons.size(), 14);
    for (QAbstractButton* button : buttons) {
      if (!button->isVisibleTo(panel)) continue;
      const QRect at(button->mapTo(shown, QPoint(0, 0)), button->size());
      EXPECT_TRUE(visible.contains(at))
          << button->text().toStdString() << " at " << at.y() << ".." << at.bottom() << " of "
          << visible.height();
      EXPECT_TRUE(button->isVisible()) << button->text().toStdString();
    }
    // The window itself holds the panel: nothing below the screen's edge.
    const QRect dockArea(window.dock(MainWindow::ToolDock)->mapTo(&window, QPoint(0, 0)),
                         window.dock(MainWindow::ToolDock)->size());
    EXPECT_TRUE(window.rect().contains(dockArea));

    QUndoView* history = panel->history();
    const int row = history->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    const int rows = history->viewport()->height() / row;
    EXPECT_GE(rows, 4);
    EXPECT_EQ(history->viewport()->height() % row, 0)
        << history->viewport()->height() << " for rows of " << row;

    // "空白页面，请从左侧模板列表…": the template list is on the left.
    EXPECT_EQ(window.dockWidgetArea(window.dock(MainWindow::TemplateDock)), Qt::LeftDockWidgetArea);
    window.setQuietExit(true);
  }
}

}  // namespace
}  // namespace vtl::shell::ui
