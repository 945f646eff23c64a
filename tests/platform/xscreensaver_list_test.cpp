/*
 * Checks how the screen saver is added to XScreenSaver's program list. XScreenSaverEntry builds
 * the quoted entry for a name and program path, or an empty one when the path cannot be quoted.
 * AddXScreenSaverProgram inserts the entry into the text of a preferences file and reports Added,
 * AlreadyListed or NoProgramList. ListInXScreenSaver applies the same edit to the .xscreensaver
 * file under HOME. The file tests point HOME at a temporary folder through a fixture.
 */
#include "platform/xscreensaver_list.h"

#include "support/recording_desktop.h"
#include "support/test_folder.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace vtl::platform {
namespace {

const QString kProgram = QStringLiteral("/opt/Folimora 1/Data/ScreenSaver/vantorel.scr");

// As XScreenSaver writes the file: continued values, tabs, a blank line.
const QByteArray kUserFile =
    "# XScreenSaver Preferences File\n"
    "timeout:\t0:10:00\n"
    "textProgram:\tfortune \\\n"
    "\t-s\n"
    "programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze -root\t\t\t\t    \\n\\\n"
    "  GL: \t\t\t\tsuperquadrics -root\t\t\t    \\n\\\n"
    "-\t\t\t\tattraction -root\t\t\t    \\n\\\n"
    "\n"
    "\n"
    "pointerHysteresis:\t10\n";

QByteArray entry() { return XScreenSaverEntry(QStringLiteral("Folimora"), kProgram); }

TEST(XScreenSaverList, AddsOneEntryLineAndKeepsEveryOtherByte) {
  QByteArray text = kUserFile;
  ASSERT_EQ(AddXScreenSaverProgram(text, entry(), kProgram), ProgramListEdit::Added);
  QList<QByteArray> lines = text.split('\n');
  const QList<QByteArray> before = kUserFile.split('\n');
  ASSERT_EQ(lines.size(), before.size() + 1);
  EXPECT_EQ(lines[5], "\t\t\t\t\"Folimora\"  '" + QFile::encodeName(kProgram) + "'\t\t\\n\\");
  lines.removeAt(5);
  // Removing that line must give back the original lines, so no other byte was touched, tabs and
  // blank lines included.
  EXPECT_EQ(lines, before);

  // A second time nothing changes.
  const QByteArray once = text;
  // The second call finds the program's path already listed.
  EXPECT_EQ(AddXScreenSaverProgram(text, entry(), kProgram), ProgramListEdit::AlreadyListed);
  EXPECT_EQ(text, once);
}

TEST(XScreenSaverList, HeaderLinesOfEveryShape) {
  struct Case {
    const char* text;
    ProgramListEdit edit;
    const char* after;  // the expected text; null when unchanged
  };
  // When the header line holds a value, that value gains " \n\" and the entry follows as the last
  // item, ending in a plain "\n". An empty header gains a tab and a backslash instead. The
  // already-listed case matches by path even though the listed name is "Old".
  const Case cases[] = {
      // A value on the header line alone is continued over the new line.
      {"programs:\tmaze -root\nlock: False\n", ProgramListEdit::Added,
       "programs:\tmaze -root \\n\\\n\t\t\t\tENTRY\t\t\\n\nlock: False\n"},
      {"programs:\nlock: False\n", ProgramListEdit::Added,
       "programs:\t\\\n\t\t\t\tENTRY\t\t\\n\nlock: False\n"},
      // No list: XScreenSaver uses its built-in one, which we must not replace.
      {"timeout: 0:10:00\n", ProgramListEdit::NoProgramList, nullptr},
      // "programs:" inside the continued value of another resource is not a header.
      {"textProgram: echo \\\nprograms: x\n", ProgramListEdit::NoProgramList, nullptr},
      // Already listed further down the list.
      {"programs: \\\n  a -root \\n\\\n  \"Old\" '/opt/Folimora 1/Data/ScreenSaver/vantorel.scr' \\n\n",
       ProgramListEdit::AlreadyListed, nullptr},
  };
  const QByteArray e = entry();
  for (const Case& c : cases) {
    QByteArray text = c.text;
    EXPECT_EQ(AddXScreenSaverProgram(text, e, kProgram), c.edit) << c.text;
    // A null after stands for the unchanged input; ENTRY is replaced by the real entry.
    const QByteArray expected = c.after ? QByteArray(c.after).replace("ENTRY", e) : QByteArray(c.text);
    EXPECT_EQ(text, expected) << c.text;
  }
}

TEST(XScreenSaverList, PathsThatCannotBeQuotedSafelyGiveNoEntry) {
  // The path used by the other tests can be quoted.
  EXPECT_FALSE(entry().isEmpty());
  // Each of these paths holds a single quote, backslash, newline or double quote.
  for (const char* path : {"/opt/it's/vantorel.scr", "/opt/a\\b/vantorel.scr",
                           "/opt/a\nprograms:/vantorel.scr", "/opt/\"x\"/vantorel.scr"}) {
    EXPECT_TRUE(XScreenSaverEntry(QStringLiteral("Folimora"), QString::fromUtf8(path)).isEmpty())
        << path;
  }
}

class XScreenSaverFileTest : public ::testing::Test {
 protected:
  // home is declared first, so it exists before homeEnv reads its path. Members are destroyed in
  // reverse order, which restores HOME before the folder goes.
  test::TestFolder home;
  test::ScopedEnv homeEnv{"HOME", home.path()};
};

TEST_F(XScreenSaverFileTest, WithoutAUserFileNothingIsMade) {
  EXPECT_EQ(ListInXScreenSaver(QStringLiteral("Folimora"), kProgram),
            XScreenSaverListing::NoUserFile);
  // No preferences file is created where there was none.
  EXPECT_FALSE(QFileInfo::exists(home.path(QStringLiteral(".xscreensaver"))));
}

TEST_F(XScreenSaverFileTest, EditsTheFileALinkNamesAndKeepsItsPermissions) {
  const QString real = home.write(QStringLiteral("dotfiles/xscreensaver"), kUserFile);
  ASSERT_TRUE(QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  // .xscreensaver is a symbolic link to the real file in another folder.
  ASSERT_TRUE(QFile::link(real, home.path(QStringLiteral(".xscreensaver"))));
  const QFileDevice::Permissions permissions = QFile::permissions(real);
  ASSERT_FALSE(permissions & QFileDevice::ReadOther);

  EXPECT_EQ(ListInXScreenSaver(QStringLiteral("Folimora"), kProgram), XScreenSaverListing::Added);
  // The link itself is kept, and the edit lands in the file it names.
  EXPECT_TRUE(QFileInfo(home.path(QStringLiteral(".xscreensaver"))).isSymLink());
  const QByteArray after = home.read(QStringLiteral("dotfiles/xscreensaver"));
  // There are ten bytes besides the entry: four leading tabs, two trailing tabs, the three
  // characters backslash, n, backslash, and the newline.
  EXPECT_EQ(after.size(), kUserFile.size() + entry().size() + 10);
  EXPECT_TRUE(after.contains(entry()));
  // The owner-only permissions survive the rewrite.
  EXPECT_EQ(QFile::permissions(real), permissions);

  EXPECT_EQ(ListInXScreenSaver(QStringLiteral("Folimora"), kProgram),
            XScreenSaverListing::AlreadyListed);
  // A second run reports the listing and leaves the file byte for byte as it was.
  EXPECT_EQ(home.read(QStringLiteral("dotfiles/xscreensaver")), after);
}

}  // namespace
}  // namespace vtl::platform
