#pragma once
// An open album for the tool windows' tests, in an application folder of the
// test's own: spreads whose page files hold a two-frame template on the left
// page (empty frames, check text "空白图框"), photos in the pool, a facade
// working in the background as the windows use it, and the job runner with
// the program's workers.
#include "editor/album_save.h"
#include "editor/apply_template.h"
#include "editor/editor_facade.h"
#include "editor/page_file.h"
#include "editor/photo_pool.h"
#include "editor/tool_panel.h"
#include "jobs/job_runner.h"
#include "jobs/job_workers.h"
#include "jobs/photo_selection.h"
#include "shell/album_workflow_name.h"
#include "support/album_fixture.h"
#include "support/app_folder_test.h"

#include <QTest>

namespace vtl::editor::ui {

class ToolsWindowTest : public test::AppFolderTest {
 protected:
  void SetUp() override {
    test::AppFolderTest::SetUp();
    ASSERT_TRUE(album.ok());
    AlbumSession& s = album.session;
    s.record.Size = 1;  // the kind of the test templates
    templatePath = app.path(QStringLiteral("Data/template/two.tpt"));
    ASSERT_TRUE(test::WriteTestTemplate(templatePath, QSize(s.pageWidth(), s.pageHeight()),
                                        {QRect(20, 20, 200, 150), QRect(250, 20, 200, 150)}));
    for (int i = 0; i < photoCount; ++i) {
      PoolPhoto photo;
      photo.caption = QStringLiteral("p%1.jpg").arg(i);
      photo.path = album.writePhoto(photo.caption, QSize(64, 48), QColor::fromHsv(i * 50, 200, 220));
      ASSERT_TRUE(AddPhotoToPool(s, photo));
    }
    for (int k = 0; k < static_cast<int>(s.record.Pages.size()); ++k) {
      s.currentSpread = k;
      SetBlankSpread(s);
      if (k >= 2) {
        ASSERT_TRUE(ApplyTemplate(s, templatePath, 0, false));
      }
      ASSERT_TRUE(SaveCurrentSpread(s));
    }
    s.currentSpread = 0;
    ASSERT_TRUE(SaveAlbumFile(s, s.albumFilePath()));
    ASSERT_TRUE(facade.openAlbum(s.albumFilePath()));
    facade.setWorkMode(EditorFacade::WorkMode::InBackground);
  }

  bool waitIdle(int ms = 20000) {
    return QTest::qWaitFor([this] { return !facade.isBusy() && !runner.isBusy(); }, ms);
  }

  int photoCount = 3;
  test::AlbumFixture album{{.spreads = 4, .minPage = 3}};
  QString templatePath;
  jobs::PhotoSelection selection;
  jobs::JobRunner runner{album.session, jobs::StandardJobWorkers(selection)};
  EditorFacade facade{album.session};
};

}  // namespace vtl::editor::ui
