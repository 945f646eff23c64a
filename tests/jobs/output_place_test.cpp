// Telling the user where an output is: the message names the folder, the
// button opens it through the desktop, and a desktop that cannot open it
// gets a second message naming the folder.
#include "jobs/output_place.h"

#include "platform/prompter.h"
#include "support/recording_desktop.h"

#include <QDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace vtl::jobs {
namespace {

// Each case gets a fresh prompter and desktop: pressed is the answer to the offer, fileManager is
// whether the file-manager request succeeds, and opener is whether xdg-open is found. The expected
// requests show that a file manager is asked first, xdg-open on the folder comes second, and an
// Info message naming the folder appears only when neither works.
TEST(OutputPlaceTest, TheButtonOpensTheFolderOrAMessageNamesIt) {
  const QString file = QStringLiteral("/home/u/My Albums/旅行/eAlbum/旅行");
  const QString folder = QStringLiteral("/home/u/My Albums/旅行/eAlbum");
  // The URL is fully encoded, so the space and the non-ASCII characters in the path must match
  // exactly as percent-escapes.
  const QStringList showItems{QStringLiteral("ShowItems"),
                              QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)};
  const QStringList xdgOpen{QStringLiteral("start"), QStringLiteral("/usr/bin/xdg-open"), folder};
  struct Case {
    const char* name;
    bool pressed;
    bool fileManager;
    bool opener;
    QList<QStringList> requests;
    bool noFileManagerMessage;
  };
  // A case that is not pressed sends nothing to the desktop; a case where the file manager
  // succeeds never reaches xdg-open.
  const Case cases[] = {
      {"OK only", false, true, true, {}, false},
      {"a file manager answers", true, true, true, {showItems}, false},
      {"xdg-open opens the folder", true, false, true, {showItems, xdgOpen}, false},
      {"nothing can open it", true, false, false, {showItems}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScriptedPrompter prompter;
    platform::setPrompter(&prompter);
    test::RecordingDesktop desktop;
    desktop.fileManagerAnswers = c.fileManager;
    if (c.opener)
      desktop.programs[QStringLiteral("xdg-open")] = QStringLiteral("/usr/bin/xdg-open");
    prompter.answerQuestions({c.pressed});

    // EAlbumPlace takes the output file itself; the folder that is offered is that file's parent.
    TellOutputPlace(EAlbumPlace(file));
    platform::setPrompter(nullptr);

    ASSERT_GE(prompter.shown().size(), 1u);
    const auto& offered = prompter.shown()[0];
    EXPECT_EQ(offered.kind, platform::ScriptedPrompter::Shown::Offer);
    EXPECT_EQ(offered.filter, QStringLiteral("打开文件夹"));
    EXPECT_EQ(offered.title, QStringLiteral("提示"));
    EXPECT_TRUE(offered.text.contains(folder)) << offered.text.toStdString();
    // The file's own name must appear inside corner quotes in the offer text.
    EXPECT_TRUE(offered.text.contains(QStringLiteral("“旅行”")));
    EXPECT_EQ(desktop.requests, c.requests);
    // The second message appears only when the desktop has no way to open the folder, and its text
    // must match NoFileManagerText for the folder exactly.
    ASSERT_EQ(prompter.shown().size(), c.noFileManagerMessage ? 2u : 1u);
    if (c.noFileManagerMessage) {
      EXPECT_EQ(prompter.shown()[1].kind, platform::ScriptedPrompter::Shown::Info);
      EXPECT_EQ(prompter.shown()[1].text, NoFileManagerText(folder));
    }
  }
}

// The PDF text names both the file and its folder; an empty place shows nothing at all.
TEST(OutputPlaceTest, EachOutputNamesItsFolderAndNothingIsToldForNone) {
  EXPECT_TRUE(PdfPlace(QStringLiteral("/a/b/书.pdf")).text.contains(QStringLiteral("书.pdf")));
  EXPECT_TRUE(PdfPlace(QStringLiteral("/a/b/书.pdf")).text.contains(QStringLiteral("/a/b")));
  // What the installation said is kept; the folder is added when it has none.
  const OutputPlace listed = ScreensaverPlace(QStringLiteral("/app/Data/ScreenSaver/vantorel.scr"),
                                              QStringLiteral("请在打开的设置窗口中选择"));
  EXPECT_TRUE(listed.text.startsWith(QStringLiteral("请在打开的设置窗口中选择")));
  EXPECT_TRUE(listed.text.contains(QStringLiteral("/app/Data/ScreenSaver")));
  const QString said = QStringLiteral("屏保已保存在：/app/Data/ScreenSaver/vantorel.scr");
  const QString program = QStringLiteral("/app/Data/ScreenSaver/vantorel.scr");
  // This text already names the program's path, so it comes back unchanged with nothing added.
  EXPECT_EQ(ScreensaverPlace(program, said).text, said);

  platform::ScriptedPrompter prompter;
  platform::setPrompter(&prompter);
  TellOutputPlace({});
  platform::setPrompter(nullptr);
  EXPECT_TRUE(prompter.shown().empty());
}

}  // namespace
}  // namespace vtl::jobs
