/*
 * Tests ShowInFileManager's fallback chain against a RecordingDesktop that logs each request and
 * plays a file manager that may or may not answer.
 */
#include "platform/file_manager.h"

#include "support/recording_desktop.h"
#include "support/test_folder.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace vtl::platform {
namespace {

using test::RecordingDesktop;

TEST(ShowInFileManager, AsksTheFileManagerFirstThenOpensTheFolderThenGivesUp) {
  test::TestFolder dir;
  const QString file = dir.write(QStringLiteral("相册 one/eAlbum/旅行 #1"), "x");
  // The URI is fully encoded: the blank and the '#' become percent escapes, and non-ASCII letters
  // become escaped UTF-8 bytes.
  const QString uri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
  ASSERT_TRUE(uri.startsWith(QStringLiteral("file:///")));
  EXPECT_FALSE(uri.contains(QLatin1Char(' ')));
  EXPECT_TRUE(uri.endsWith(QStringLiteral("/%E6%97%85%E8%A1%8C%20%231")));

  struct Case {
    bool busAnswers;
    bool xdgOpen;
    FileShown shown;
    QList<QStringList> requests;
  };
  const QStringList showItems{QStringLiteral("ShowItems"), uri};
  const QStringList openFolder{QStringLiteral("start"), QStringLiteral("/usr/bin/xdg-open"),
                               dir.path(QStringLiteral("相册 one/eAlbum"))};
  // In every case ShowItems is tried first. Only when it goes unanswered and xdg-open is found is
  // the file's parent folder opened; otherwise nothing is shown.
  for (const Case& c : {Case{true, true, FileShown::Selected, {showItems}},
                        Case{false, true, FileShown::FolderOpened, {showItems, openFolder}},
                        Case{false, false, FileShown::Nothing, {showItems}}}) {
    RecordingDesktop desktop;
    desktop.fileManagerAnswers = c.busAnswers;
    if (c.xdgOpen) desktop.programs[QStringLiteral("xdg-open")] = QStringLiteral("/usr/bin/xdg-open");
    EXPECT_EQ(ShowInFileManager(file), c.shown);
    EXPECT_EQ(desktop.requests, c.requests);
  }
}

}  // namespace
}  // namespace vtl::platform
