/*
 * Runs MakeScreensaver end to end against the ExportTest fixture's album, app folder, home folder
 * and recording desktop. The tests check what the job writes under the app's Data/ScreenSaver
 * folder, the INI settings it fills, and the shell program it leaves there. They also check how
 * installing edits the XScreenSaver list and starts a settings program. Every test reads the
 * returned OutputJobResult, that is its ok, cancelled, program and messages fields, plus the
 * desktop's recorded start requests.
 */
#include "jobs/screensaver_export.h"

#include "jobs/export_fixture.h"
#include "jobs/screensaver_install.h"
#include "jobs/screensaver_program.h"
#include "jobs/screensaver_settings.h"
#include "platform/ini_file.h"
#include "platform/xscreensaver_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace vtl::jobs {
namespace {

using test::RecordingProgress;

// Path helpers name files under the folders the fixture owns; make runs the job into the album's
// app folder with install on or off.
class ScreensaverTest : public test::ExportTest {
 protected:
  QString saver(const QString& relative) const { return app(QStringLiteral("Data/ScreenSaver/") + relative); }
  QString program() const { return saver(QStringLiteral("vantorel.scr")); }
  QString xscreensaver() const { return home.path(QStringLiteral("home/.xscreensaver")); }
  OutputJobResult make(bool install) {
    RecordingProgress progress;
    return MakeScreensaver(album.session, album.folder.path(QStringLiteral("app")), install, progress);
  }
};

TEST_F(ScreensaverTest, TheProgramIsWrittenOnceAndLaterExportsRefreshPagesAndSettings) {
  OutputJobResult r = make(false);
  ASSERT_TRUE(r.ok) << (r.messages.empty() ? "" : r.messages[0].text.toStdString());
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(r.program, program());
  EXPECT_EQ(bytes(program()), ScreensaverProgramText());
  EXPECT_TRUE(QFile::permissions(program()) & QFileDevice::ExeOwner);
  const QByteArray firstPages = bytes(saver(QStringLiteral("Photo/pagedata.xml")));
  // The fixture album yields six page entries; the first export's bytes are kept to compare with
  // the next one.
  EXPECT_EQ(firstPages.count("PageFile=\"Photo/tp"), 6);

  // The settings, as the screensaver program reads them.
  const QString ini = ScreensaverSettingsFile();
  // The settings file lives under the fixture's config folder, apart from the app folder.
  EXPECT_EQ(ini, home.path(QStringLiteral("config/Folimora/FlashSaver.ini")));
  struct Setting { const char* section; const char* key; QString value; };
  // Each row pairs an INI section and key with the value the export must write; Anim points at the
  // player page in the screensaver folder.
  const Setting settings[] = {{"File", "Anim", saver(QStringLiteral("Screen.html"))},
                              {"Option", "BackColor", QStringLiteral("0")},
                              {"Option", "ShowCursor", QStringLiteral("0")},
                              {"Option", "EmbededSwf", QStringLiteral("0")},
                              {"Option", "Quality", QStringLiteral("Best")}};
  for (const Setting& s : settings) {
    EXPECT_EQ(platform::ReadIniString(s.section, s.key, ini), s.value) << s.key;
  }

  // The user changes the program and a setting; the next export keeps the one, mends the other.
  album.folder.write(QStringLiteral("app/Data/ScreenSaver/vantorel.scr"), "#!/bin/sh\n# mine\n");
  ASSERT_TRUE(platform::WriteIniString(QStringLiteral("Option"), QStringLiteral("Quality"),
                                       QStringLiteral("Low"), ini));
  r = make(false);
  ASSERT_TRUE(r.ok);
  // An existing program is left exactly as the user wrote it.
  EXPECT_EQ(bytes(program()), "#!/bin/sh\n# mine\n");
  // Settings, by contrast, are written again on each export, so Quality is back to Best.
  EXPECT_EQ(platform::ReadIniString(QStringLiteral("Option"), QStringLiteral("Quality"), ini),
            QStringLiteral("Best"));
  // The page data is written again rather than kept, so its bytes differ from the first export's.
  EXPECT_NE(bytes(saver(QStringLiteral("Photo/pagedata.xml"))), firstPages);
  // Without install, no settings program is started.
  EXPECT_TRUE(desktop.requests.isEmpty());
}

TEST_F(ScreensaverTest, TheProgramStartsTheViewerForItsFolderWithItsArguments) {
  const QString args = album.folder.path(QStringLiteral("viewer-args"));
  album.folder.write(QStringLiteral("app/Data/flash/Viewer"),
                     "#!/bin/sh\nprintf '%s\\n' \"$@\" >'" + QFile::encodeName(args) + "'\n");
  ASSERT_TRUE(make(false).ok);
  QProcess p;
  // An argument holding a space shows the program passes its arguments through without splitting
  // them.
  p.start(program(), {QStringLiteral("--root"), QStringLiteral("two words")});
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitCode(), 0);
  // Expected: --screensaver first, then the folder holding the program, then the caller's
  // arguments unchanged.
  EXPECT_EQ(bytes(args), "--screensaver\n" + QFile::encodeName(QFileInfo(program()).path()) +
                             "\n--root\ntwo words\n");
}

TEST_F(ScreensaverTest, InstallingListsItWithXScreenSaverAndOpensItsSettings) {
  // A small XScreenSaver file with one maze entry in its programs list and a later lock line.
  // After install, taking out the added entry must give these bytes back exactly.
  const QByteArray before = "programs:\t\\\n\t\tmaze -root\t\\n\\\n\n\nlock:\tFalse\n";
  home.write(QStringLiteral("home/.xscreensaver"), before);
  struct Case {
    QStringList programs;  // settings programs on PATH
    QString started;       // "" when none
  };
  // xscreensaver-settings wins when both programs are on PATH; with neither, nothing is started.
  for (const Case& c : {Case{{QStringLiteral("xscreensaver-settings"), QStringLiteral("xscreensaver-demo")},
                             QStringLiteral("/bin/xscreensaver-settings")},
                        Case{{QStringLiteral("xscreensaver-demo")}, QStringLiteral("/bin/xscreensaver-demo")},
                        Case{{}, QString()}}) {
    desktop.programs.clear();
    desktop.requests.clear();
    // The recording desktop resolves each listed name to /bin/ followed by the name.
    for (const QString& p : c.programs) desktop.programs[p] = QStringLiteral("/bin/") + p;
    const OutputJobResult r = make(true);
    ASSERT_TRUE(r.ok);
    const QByteArray after = bytes(xscreensaver());
    // Three installs into the same file still leave a single entry, so a repeated install does not
    // add it again.
    EXPECT_EQ(after.count("vantorel.scr"), 1);
    // Removing exactly the added line, with its tab indent and trailing continuation, must restore
    // the original, so nothing else in the file was touched.
    EXPECT_EQ(QByteArray(after).replace("\t\t\t\t" + platform::XScreenSaverEntry("Folimora", program()) +
                                            "\t\t\\n\\\n",
                                        ""),
              before);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].title, kNoticeTitle);
    // With no settings program, the message opens with the start instructions; otherwise the
    // desktop received one start request for the chosen program.
    if (c.started.isEmpty()) {
      EXPECT_TRUE(desktop.requests.isEmpty());
      EXPECT_TRUE(r.messages[0].text.startsWith(ScreensaverHowToStart(program())));
    } else {
      EXPECT_EQ(desktop.requests, (QList<QStringList>{{QStringLiteral("start"), c.started}}));
      EXPECT_TRUE(r.messages[0].text.contains(QStringLiteral("Folimora")));
    }
  }
}

// With no .xscreensaver file the list is not created and nothing is started, even though a
// settings program is available. The notice carries the start instructions, the program path and a
// further hint text.
TEST_F(ScreensaverTest, WithoutXScreenSaverSetUpNothingOfTheUsersIsMadeAndTheUserIsToldHow) {
  desktop.programs[QStringLiteral("xscreensaver-settings")] = QStringLiteral("/bin/xscreensaver-settings");
  const OutputJobResult r = make(true);
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(QFileInfo::exists(xscreensaver()));
  EXPECT_TRUE(desktop.requests.isEmpty());
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].title, kNoticeTitle);
  EXPECT_TRUE(r.messages[0].text.startsWith(ScreensaverHowToStart(program())));
  EXPECT_TRUE(r.messages[0].text.contains(program()));
  EXPECT_TRUE(r.messages[0].text.contains(QStringLiteral("保存一次设置")));
}

TEST_F(ScreensaverTest, AListThatCannotBeEditedIsAnErrorButTheScreensaverStands) {
  // A directory at the list's path cannot be edited as a file.
  ASSERT_TRUE(QDir().mkpath(xscreensaver()));  // not a file XScreenSaver could have written
  const OutputJobResult r = make(true);
  // The export itself still succeeds: an error naming the list path comes first, and the usual
  // start notice follows it.
  EXPECT_TRUE(r.ok);
  ASSERT_EQ(r.messages.size(), 2u);
  EXPECT_EQ(r.messages[0].title, kErrorTitle);
  EXPECT_TRUE(r.messages[0].text.contains(xscreensaver()));
  EXPECT_EQ(r.messages[1], (platform::Notice{ScreensaverHowToStart(program()), kNoticeTitle}));
  EXPECT_TRUE(desktop.requests.isEmpty());
}

TEST_F(ScreensaverTest, AMissingPlayerFaceOrCancelWritesNothing) {
  // Without the player page the job fails before writing either the program or the settings file.
  QFile::remove(saver(QStringLiteral("Screen.html")));
  OutputJobResult r = make(true);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.messages, (std::vector<platform::Notice>{
                            {QStringLiteral("找不到屏保播放器文件：") + saver(QStringLiteral("Screen.html")),
                             kErrorTitle}}));
  EXPECT_FALSE(QFileInfo::exists(program()));
  EXPECT_FALSE(QFileInfo::exists(ScreensaverSettingsFile()));

  album.folder.write(QStringLiteral("app/Data/ScreenSaver/Screen.html"), "<html>screen</html>");
  // A progress that always asks to cancel; the job must report cancelled and create no Photo
  // folder or settings.
  struct Always : platform::Progress {
    bool cancelRequested() const override { return true; }
  } always;
  r = MakeScreensaver(album.session, album.folder.path(QStringLiteral("app")), true, always);
  EXPECT_TRUE(r.cancelled);
  EXPECT_FALSE(QFileInfo::exists(saver(QStringLiteral("Photo"))));
  EXPECT_FALSE(QFileInfo::exists(ScreensaverSettingsFile()));
  EXPECT_TRUE(desktop.requests.isEmpty());
  // The listing includes hidden entries and is sorted by name. It must hold exactly these three
  // entries and no Photo folder.
  EXPECT_EQ(QDir(saver(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
            QStringList({"Screen.html", "player", "vantorel.scr"}));
}

}  // namespace
}  // namespace vtl::jobs
