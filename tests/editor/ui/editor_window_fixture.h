#pragma once
// An open album for the editor windows' tests: spreads on disk, photos in its
// image folder and in its pool (with thumbnails, as the import leaves them),
// a template of two photo frames, the facade working in the background as
// in the program, the settings file in a folder of the test's own, and
// scripted answers to every question.
#include "editor/album_save.h"
#include "editor/editor_facade.h"
#include "editor/photo_pool.h"
#include "platform/prompter.h"
#include "support/album_fixture.h"
#include "support/test_folder.h"

#include <QApplication>
#include <QColor>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace vtl::test {

class EditorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(album.ok());
    previousConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    platform::setPrompter(&prompter);
    editor::AlbumSession& s = album.session;
    templatePath = album.folder.path(QStringLiteral("two.tpt"));
    ASSERT_TRUE(WriteTestTemplate(templatePath, QSize(s.pageWidth(), s.pageHeight()),
                                  {QRect(20, 20, 200, 150), QRect(250, 20, 200, 150)}));
    const QColor colours[] = {QColor(200, 60, 40), QColor(40, 120, 200), QColor(60, 170, 80)};
    for (int i = 0; i < 3; ++i) {
      const QString name = QStringLiteral("photo%1.jpg").arg(i + 1);
      editor::PoolPhoto photo;
      photo.path = album.writePhoto(name, QSize(320, 240), colours[i]);
      photo.caption = name;
      photo.thumbnail = SolidImage(QSize(96, 72), colours[i]);
      ASSERT_TRUE(editor::AddPhotoToPool(s, photo));
    }
    ASSERT_TRUE(editor::SaveAlbumFile(s, s.albumFilePath()));
    facade.setWorkMode(editor::EditorFacade::WorkMode::InBackground);
    ASSERT_TRUE(facade.openAlbum(s.albumFilePath()));
    ASSERT_TRUE(idle());
  }
  void TearDown() override {
    idle();
    platform::setPrompter(nullptr);
    qputenv("XDG_CONFIG_HOME", previousConfig);
  }

  // The facade's work is done and announced.
  bool idle(int ms = 10000) {
    return QTest::qWaitFor([this] { return !facade.isBusy(); }, ms);
  }

  // The colour drawn at `point` of `widget`.
  static QColor colourAt(QWidget* widget, QPoint point) {
    return widget->grab().toImage().pixelColor(point * widget->devicePixelRatioF());
  }

  static void show(QWidget& window, QSize size = QSize(900, 400)) {
    window.resize(size);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  TestFolder config;
  QByteArray previousConfig;
  AlbumFixture album{{.spreads = 6, .maxPage = 20, .minPage = 4, .currentSpread = 0}};
  platform::ScriptedPrompter prompter;
  editor::EditorFacade facade{album.session};
  QString templatePath;
};

}  // namespace vtl::test
