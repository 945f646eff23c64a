/*
 * Tests the eAlbum music steps. MusicPlaylistBytes builds the playlist for n songs.
 * MusicFilesOfDialogResult turns the file dialog's result string into full paths.
 * AskForEAlbumMusic asks a question first and shows the dialog only after a Yes. WriteMusicFolder
 * copies the chosen songs into eAlbum/mp3 as 1.mp3, 2.mp3 and so on, and writes mp3player.xml
 * naming only the songs it copied. The tests that use the prompter install it globally through
 * setPrompter and clear it before they check what was shown.
 */
#include "jobs/music_folder.h"
#include "jobs/music_selection.h"

#include "jobs/photo_fixture.h"
#include "platform/prompter.h"
#include "support/test_folder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace vtl::jobs {
namespace {

using test::RecordingProgress;
using test::TestFolder;

// Every line ends in CR LF, the last one too, and each song entry uses its 1-based number for both
// its path and its title.
TEST(MusicPlaylist, IsTheExactLinesWithCrLf) {
  EXPECT_EQ(MusicPlaylistBytes(1),
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                       "<player showDisplay=\"yes\" showPlaylist = \"no\" autoStart=\"yes\">\r\n"
                       "<song path=\"mp3/1.mp3\" title=\"1\"/>\r\n"
                       "</player>\r\n"));
  // Three songs give six lines: the XML declaration, the player opening, three song lines and the
  // closing tag.
  const QByteArray three = MusicPlaylistBytes(3);
  EXPECT_TRUE(three.endsWith("<song path=\"mp3/1.mp3\" title=\"1\"/>\r\n"
                             "<song path=\"mp3/2.mp3\" title=\"2\"/>\r\n"
                             "<song path=\"mp3/3.mp3\" title=\"3\"/>\r\n"
                             "</player>\r\n"));
  EXPECT_EQ(three.count("\r\n"), 6);
  // Both counts are 6 only if every LF comes right after a CR, so no bare LF is left anywhere.
  EXPECT_EQ(three.count('\n'), 6);
}

// The dialog returns either one full path, or a folder followed by NUL-separated names and a final
// double NUL; the names keep the dialog's order (b before a) and are not sorted, and an empty
// result gives no files.
TEST(MusicSelection, TheDialogsTwoFormsBecomeFullPaths) {
  const QChar nul(0);
  struct Case { QString result; QStringList files; };
  for (const Case& c : {
           Case{QString(), {}},
           Case{QStringLiteral("/music/a song.mp3"), {QStringLiteral("/music/a song.mp3")}},
           Case{QStringLiteral("/music/") + nul + QStringLiteral("b.mp3") + nul +
                    QStringLiteral("a.mp3") + nul + nul,
                {QStringLiteral("/music/b.mp3"), QStringLiteral("/music/a.mp3")}},
       }) {
    EXPECT_EQ(MusicFilesOfDialogResult(c.result), c.files) << c.result.toStdString();
  }
}

// The scripted answers are used up in order: No with no dialog, then Yes with the one file answer,
// then Yes with no file answer left, which reads as a cancelled dialog; that makes five shown
// entries, and index 2 is the first dialog.
TEST(MusicSelection, TheQuestionThenTheDialog) {
  platform::ScriptedPrompter prompter;
  platform::setPrompter(&prompter);
  const QChar nul(0);
  prompter.answerQuestions({false, true, true});
  prompter.answerFiles({QStringLiteral("/m") + nul + QStringLiteral("b.mp3") + nul + QStringLiteral("a.mp3")});
  EXPECT_TRUE(AskForEAlbumMusic().isEmpty());  // No: no dialog
  EXPECT_EQ(AskForEAlbumMusic(), QStringList({"/m/b.mp3", "/m/a.mp3"}));
  EXPECT_TRUE(AskForEAlbumMusic().isEmpty());  // the dialog cancelled
  // The prompter is cleared before the assertions, so an early ASSERT return does not leave the
  // global pointing at this stack object.
  platform::setPrompter(nullptr);
  ASSERT_EQ(prompter.shown().size(), 5u);
  EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("您是否想为您的电子相册添加音乐？"));
  EXPECT_EQ(prompter.shown()[0].kind, platform::ScriptedPrompter::Shown::Question);
  EXPECT_EQ(prompter.shown()[2].kind, platform::ScriptedPrompter::Shown::FileChoice);
  EXPECT_EQ(prompter.shown()[2].title, QStringLiteral("选择音乐"));
}

class MusicFolderTest : public ::testing::Test {
 protected:
  // Writes count songs under music/ whose names hold a space and non-ASCII text, with contents
  // "song a", "song b" and so on, and returns their paths in the order they were created.
  QStringList songs(int count) {
    QStringList files;
    for (int i = 0; i < count; ++i) {
      files << dir.write(QStringLiteral("music/歌 %1.mp3").arg(i), QByteArray("song ") + char('a' + i));
    }
    return files;
  }
  QByteArray mp3(const QString& name) { return dir.read(QStringLiteral("eAlbum/mp3/") + name); }
  // Hidden files are listed too, so a hidden leftover in mp3 would make the exact-list checks
  // fail.
  QStringList mp3Files() { return QDir(dir.path(QStringLiteral("eAlbum/mp3"))).entryList(QDir::Files | QDir::Hidden); }

  TestFolder dir;
  const QString eAlbum = dir.path(QStringLiteral("eAlbum"));
};

TEST_F(MusicFolderTest, ThreeFilesBecomeThreeNumberedSongsInTheOrderChosen) {
  QStringList files = songs(3);
  // The swap gives the order c, b, a, so the numbered copies show that numbering follows the
  // chosen list and not the source names.
  std::swap(files[0], files[2]);
  RecordingProgress progress;
  const MusicCopyResult r = WriteMusicFolder(eAlbum, files, progress);
  EXPECT_EQ(r.copied, 3);
  EXPECT_TRUE(r.error.isEmpty());
  EXPECT_EQ(mp3("1.mp3"), "song c");
  EXPECT_EQ(mp3("2.mp3"), "song b");
  EXPECT_EQ(mp3("3.mp3"), "song a");
  EXPECT_EQ(mp3("mp3player.xml"), MusicPlaylistBytes(3));
  // One percent value after each song, with the integer division truncating: 1/3 gives 33, 2/3
  // gives 66 and 3/3 gives 100.
  EXPECT_EQ(progress.percents, (std::vector<int>{33, 66, 100}));
  EXPECT_EQ(mp3Files(), QStringList({"1.mp3", "2.mp3", "3.mp3", "mp3player.xml"}));
}

TEST_F(MusicFolderTest, CancelKeepsTheSongsCopiedAndAPlaylistThatNamesThemOnly) {
  RecordingProgress first;
  WriteMusicFolder(eAlbum, songs(4), first);  // an earlier, longer list
  RecordingProgress progress(/*cancelAfterPercents=*/1);
  const MusicCopyResult r = WriteMusicFolder(eAlbum, songs(3), progress);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(r.copied, 1);
  EXPECT_EQ(mp3("mp3player.xml"), MusicPlaylistBytes(1));
  EXPECT_EQ(mp3Files(), QStringList({"1.mp3", "mp3player.xml"}));
}

// The missing file sits between two real ones, and copied ends at 1, so copying stops at the
// failure; the playlist names only the song that was copied.
TEST_F(MusicFolderTest, ACopyThatFailsIsNamedAndTheListStaysTrue) {
  QStringList files = songs(2);
  files.insert(1, dir.path(QStringLiteral("music/gone.mp3")));
  RecordingProgress progress;
  const MusicCopyResult r = WriteMusicFolder(eAlbum, files, progress);
  EXPECT_EQ(r.copied, 1);
  EXPECT_TRUE(r.error.contains(QStringLiteral("gone.mp3")));
  EXPECT_EQ(mp3("mp3player.xml"), MusicPlaylistBytes(1));
  EXPECT_EQ(FirstMissingMusicFile(files), files[1]);
  EXPECT_EQ(FirstMissingMusicFile(songs(2)), QString());
  // A folder is not a music file, so it is returned as missing; a list whose files all exist gives
  // an empty string.
  EXPECT_EQ(FirstMissingMusicFile({dir.path(QStringLiteral("music"))}), dir.path(QStringLiteral("music")));
}

}  // namespace
}  // namespace vtl::jobs
