/*
 * Tests MakeEAlbum, which builds an "eAlbum" folder inside the album folder from the session. The
 * folder holds the viewer program under the album's name, the book page, the player scripts, the
 * page pictures with their pagedata files and, when songs are given, numbered songs with a
 * playlist. The fixture's make runs the job with a recording progress, and entries lists a folder
 * sorted by name. The cases cover a first export, a repeat export, refusals, cancelling at two
 * points, and how EAlbumPlayerName picks the program's name.
 */
#include "jobs/ealbum_export.h"

#include "jobs/export_fixture.h"
#include "jobs/music_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

namespace vtl::jobs {
namespace {

using test::RecordingProgress;

// Asks to cancel once `file` exists.
class CancelWhenFileExists : public platform::Progress {
 public:
  // Asks to cancel on any poll made after the given file appears, so a test can stop the job just
  // after it writes that file.
  explicit CancelWhenFileExists(QString file) : m_file(std::move(file)) {}
  bool cancelRequested() const override { return QFileInfo::exists(m_file); }

 private:
  QString m_file;
};

class EAlbumTest : public test::ExportTest {
 protected:
  // Gives a path inside the export folder, or the folder itself when no relative part is given.
  QString eAlbum(const QString& relative = {}) const {
    const QString folder = album.session.albumFolder + QStringLiteral("/eAlbum");
    return relative.isEmpty() ? folder : folder + QLatin1Char('/') + relative;
  }
  OutputJobResult make(const QStringList& music = {}) {
    RecordingProgress progress;
    return MakeEAlbum(album.session, music, progress);
  }
  // Hidden entries are listed and "." and ".." are not, so a leftover build folder or stray file
  // would break the comparisons of whole listings.
  QStringList entries(const QString& relative = {}) const {
    return QDir(eAlbum(relative)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                            QDir::Name);
  }
};

TEST_F(EAlbumTest, WritesTheFolderAndLeavesTheFileManagerToTheUser) {
  const OutputJobResult r = make();
  ASSERT_TRUE(r.ok) << (r.messages.empty() ? "" : r.messages[0].text.toStdString());
  EXPECT_FALSE(r.cancelled);
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(r.folder, eAlbum());
  EXPECT_EQ(r.program, eAlbum(QStringLiteral("测试相册")));
  // No music chosen: no mp3 folder.
  EXPECT_EQ(entries(), QStringList({"Photo", "index.html", "player", "测试相册"}));
  // The program's bytes match the fixture's viewer, and the owner may execute it.
  EXPECT_EQ(bytes(r.program), viewer);
  EXPECT_TRUE(QFile::permissions(r.program) & QFileDevice::ExeOwner);
  EXPECT_EQ(bytes(eAlbum(QStringLiteral("index.html"))), "<html>book</html>");
  EXPECT_EQ(bytes(eAlbum(QStringLiteral("player/player.js"))), "player();");
  const QByteArray xml = bytes(eAlbum(QStringLiteral("Photo/pagedata.xml")));
  EXPECT_EQ(xml.count("PageFile=\"Photo/tp"), 6);
  EXPECT_TRUE(QFileInfo::exists(eAlbum(QStringLiteral("Photo/pagedata.js"))));
  // The folder opens only when the user asks (TellOutputPlace).
  EXPECT_TRUE(desktop.requests.isEmpty());
}

TEST_F(EAlbumTest, ASecondExportKeepsThePlayerAndWithoutMusicTheOldPlaylist) {
  const QStringList music = {song(QStringLiteral("c.mp3"), "song c"),
                             song(QStringLiteral("a.mp3"), "song a"),
                             song(QStringLiteral("b.mp3"), "song b")};
  ASSERT_TRUE(make(music).ok);
  // Songs are numbered in the order given, not by their names: c.mp3 becomes 1.mp3 and b.mp3
  // becomes 3.mp3.
  EXPECT_EQ(entries(QStringLiteral("mp3")),
            QStringList({"1.mp3", "2.mp3", "3.mp3", "mp3player.xml"}));
  EXPECT_EQ(bytes(eAlbum(QStringLiteral("mp3/1.mp3"))), "song c");
  EXPECT_EQ(bytes(eAlbum(QStringLiteral("mp3/3.mp3"))), "song b");
  EXPECT_EQ(bytes(eAlbum(QStringLiteral("mp3/mp3player.xml"))), MusicPlaylistBytes(3));
  const QString program = eAlbum(QStringLiteral("测试相册"));
  const QDateTime programTime = modified(program);
  const QByteArray firstPages = bytes(eAlbum(QStringLiteral("Photo/pagedata.xml")));

  // A newer player and book page in the application folder.
  album.folder.write(QStringLiteral("app/Data/flash/Viewer"), "#!/bin/sh\necho newer\n");
  album.folder.write(QStringLiteral("app/Data/flash/Book.html"), "<html>book 2</html>");
  // Waits long enough for a rewrite to give the program a new modification time, so an unchanged
  // time shows the file was left alone.
  QThread::msleep(20);
  ASSERT_TRUE(make().ok);
  // The program already in the folder is kept with its old bytes and time, although the
  // application's viewer has changed. index.html, in contrast, takes the new book page.
  EXPECT_EQ(bytes(program), viewer);
  EXPECT_EQ(modified(program), programTime);
  EXPECT_EQ(bytes(eAlbum(QStringLiteral("index.html"))), "<html>book 2</html>");
  // With no music this time, the three songs and the playlist from the first export stay as they
  // were.
  EXPECT_EQ(bytes(eAlbum(QStringLiteral("mp3/mp3player.xml"))), MusicPlaylistBytes(3));
  EXPECT_EQ(entries(QStringLiteral("mp3")).size(), 4);
  // The pages are new ones (new picture names), and no build folder is left.
  EXPECT_NE(bytes(eAlbum(QStringLiteral("Photo/pagedata.xml"))), firstPages);
  EXPECT_EQ(entries(), QStringList({"Photo", "index.html", "mp3", "player", "测试相册"}));
}

TEST_F(EAlbumTest, RefusalsNameTheProblemAndWriteNothing) {
  struct Case {
    QString name;  // the album's name
    QStringList music;
    bool removePlayer;
    QString message;
  };
  const QString gone = album.folder.path(QStringLiteral("music/gone.mp3"));
  const QString present = song(QStringLiteral("a.mp3"), "a");
  // Each case must fail before anything is written. No eAlbum folder appears, "../escape" creates
  // no folder beside the album, and no request is made to open a folder. The one message carries
  // kErrorTitle.
  for (const Case& c : {
           Case{QStringLiteral("测试相册"), {present, gone}, false, QStringLiteral("找不到音乐文件：") + gone},
           Case{QStringLiteral("../escape"), {}, false, QStringLiteral("相册名不能用作文件名：../escape")},
           Case{QStringLiteral("测试相册"), {}, true,
                QStringLiteral("找不到电子相册播放器文件：") + app(QStringLiteral("Data/flash/Viewer"))},
       }) {
    album.session.record.Name = c.name;
    // Moves the viewer away for this case only; it is moved back after the checks so the fixture
    // keeps its player.
    if (c.removePlayer) QFile::rename(app(QStringLiteral("Data/flash/Viewer")), app(QStringLiteral("Viewer.away")));
    const OutputJobResult r = make(c.music);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, (std::vector<platform::Notice>{{c.message, kErrorTitle}}));
    EXPECT_FALSE(QFileInfo::exists(eAlbum())) << c.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(album.folder.path(QStringLiteral("escape"))));
    EXPECT_TRUE(desktop.requests.isEmpty());
    if (c.removePlayer) QFile::rename(app(QStringLiteral("Viewer.away")), app(QStringLiteral("Data/flash/Viewer")));
  }
}

TEST_F(EAlbumTest, CancelWhileThePagesAreDrawnLeavesNothingAndBetweenSongsKeepsAWholeList) {
  struct Always : platform::Progress {
    bool cancelRequested() const override { return true; }
  } always;
  // A progress that always cancels stops the job while the pages are drawn. The job leaves no
  // folder and reports no message.
  OutputJobResult r = MakeEAlbum(album.session, {}, always);
  EXPECT_TRUE(r.cancelled);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.messages.empty());
  EXPECT_FALSE(QFileInfo::exists(eAlbum()));

  const QStringList music = {song(QStringLiteral("1"), "one"), song(QStringLiteral("2"), "two"),
                             song(QStringLiteral("3"), "three")};
  // Cancelling once 1.mp3 exists stops the job before the second song, yet the playlist is still
  // written and lists only the one song copied.
  CancelWhenFileExists afterFirstSong(eAlbum(QStringLiteral("mp3/1.mp3")));
  r = MakeEAlbum(album.session, music, afterFirstSong);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(entries(QStringLiteral("mp3")), QStringList({"1.mp3", "mp3player.xml"}));
  EXPECT_EQ(bytes(eAlbum(QStringLiteral("mp3/mp3player.xml"))), MusicPlaylistBytes(1));
  EXPECT_TRUE(desktop.requests.isEmpty());  // a cancelled export is not shown
}

// The album's name is used as it stands unless it matches one of the folder's own entries
// regardless of case, as "Player", "photo", "MP3" and "index.html" do; then "-Viewer" is appended.
// "index" alone does not match.
TEST(EAlbumPlayerName, IsTheAlbumsNameUnlessThatNamesOneOfTheFoldersOwnFiles) {
  struct Case { const char* album; const char* program; };
  for (const Case& c : {Case{"旅行相册", "旅行相册"}, Case{"Player", "Player-Viewer"},
                        Case{"photo", "photo-Viewer"}, Case{"MP3", "MP3-Viewer"},
                        Case{"index.html", "index.html-Viewer"}, Case{"index", "index"}}) {
    EXPECT_EQ(EAlbumPlayerName(QString::fromUtf8(c.album)), QString::fromUtf8(c.program)) << c.album;
  }
}

}  // namespace
}  // namespace vtl::jobs
