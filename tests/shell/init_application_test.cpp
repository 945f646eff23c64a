#include "shell/init_application.h"

#include "platform/app_folders.h"
#include "platform/code_page.h"
#include "support/test_folder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vtl;

TEST(InitApplication, ComputesTheSharedFoldersOnThisSystem) {
  test::TestFolder app;
  test::TestFolder home;
  qputenv("XDG_DATA_HOME", home.path(QStringLiteral("data")).toUtf8());
  qputenv("VTL_TEMP_FOLDER", home.path().toUtf8());
  app.write(QStringLiteral("Language.txt"), platform::toCodePage(QStringLiteral("新建\r\n打开\r\n")));
  platform::setAppFolder(app.path());

  const shell::AppSharedValues v = shell::InitApplication();

  EXPECT_EQ(v.AppFolder, app.path());
  EXPECT_EQ(v.UserDataFolder, home.path(QStringLiteral("data/Folimora")));
  EXPECT_TRUE(QFileInfo(v.UserDataFolder).isDir());
  EXPECT_EQ(v.BorderShapeFolder, app.path() + QStringLiteral("/BorderShape"));
  EXPECT_TRUE(v.FavouritesFolder.endsWith(QStringLiteral("/My Favourite Template")));
  EXPECT_EQ(v.TempFolder, home.path());
  // The "PS" file exists; its name with ".ico" is what the editors use.
  ASSERT_TRUE(v.TempIconFile.endsWith(QStringLiteral(".ico")));
  const QFileInfo icon(v.TempIconFile.chopped(4));
  EXPECT_TRUE(icon.exists());
  EXPECT_TRUE(icon.fileName().startsWith(QStringLiteral("PS")));
  EXPECT_EQ(v.WorkWidth, 500);
  EXPECT_EQ(v.WorkHeight, 500);
  EXPECT_EQ(v.LanguageTable, (QStringList{QStringLiteral("新建"), QStringLiteral("打开")}));

  platform::setAppFolder(QString());
  qunsetenv("VTL_TEMP_FOLDER");
  qunsetenv("XDG_DATA_HOME");
}
