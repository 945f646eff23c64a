#pragma once
// A test that works in an application folder of its own, laid out as the
// program lays it out, with scripted answers to every question; and minimal
// album files (their document only) under its "My Albums".
#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "shell/album_workflow_open.h"
#include "support/test_folder.h"

#include <gtest/gtest.h>

namespace vtl::test {

class AppFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setPrompter(&prompter);
    platform::setAppFolder(app.path());
    ASSERT_TRUE(platform::ensureAppFolderLayout());
  }
  void TearDown() override {
    platform::setPrompter(nullptr);
    platform::setAppFolder(QString());
  }
  QString albums() const { return shell::DefaultAlbumsFolder(); }
  // A minimal album file (its document only) at `relative` under My Albums.
  QString writeAlbumFile(const QString& relative, const QString& name) const {
    album::AlbumRecord r;
    r.Name = name;
    const QString path = albums() + QLatin1Char('/') + relative;
    EXPECT_TRUE(album::SaveAlbumFileFromParts(path, QString(), album::BuildAlbumInfoXml(r)));
    return path;
  }

  TestFolder app;
  platform::ScriptedPrompter prompter;
};

}  // namespace vtl::test
