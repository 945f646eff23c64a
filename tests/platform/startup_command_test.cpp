/*
 * Checks ParseStartup, which turns the program's command-line words into a StartupRequest holding
 * an action, a text, a code and a registerDesktop flag. Its second argument is true for a first
 * instance and false for a later one. The main table runs each word list through both modes. A
 * first instance acts on the request itself, while a later one turns album and download requests
 * into prefixed Forward text with a code and leaves other actions as they are. Further tests cover
 * relative album paths, the byte limit on forwarded text, where --no-register counts, prefix
 * letter case and lookalike characters.
 */
#include "platform/startup_command.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vtl::platform;

namespace {

// One row of the table: the expected action and text for a first instance, then the action, text
// and code for a later instance.
struct Case {
  const char* name;
  QStringList words;
  StartupAction first;
  QString firstText;
  StartupAction second;
  QString secondText;
  // Compared even for usage errors; rows whose later instance forwards nothing expect 0.
  int secondCode;
};

// The four unquoted words of the "unquoted path with blanks" row, joined by single blanks, which
// is how the parser rebuilds one path from separate words.
const QString kLongPackage = QStringLiteral("/home/u/My Templates/Wedding Book 30x30.TPK");

std::vector<Case> cases() {
  using A = StartupAction;
  return {
      // A later plain start brings the running one to the front.
      {"empty", {}, A::ShowMain, "", A::Forward, "open//", 19},
      {"empty word", {""}, A::ShowMain, "", A::Forward, "open//", 19},
      {"download", {"vtl://abc"}, A::Download, "abc", A::Forward, "vtl://abc", 15},
      {"download upper", {"VTL://abc"}, A::Download, "abc", A::Forward, "VTL://abc", 15},
      {"download mixed", {"vTl://a%20b"}, A::Download, "a%20b", A::Forward, "vTl://a%20b", 15},
      {"open", {"open//x.alb"}, A::OpenAlbum, "x.alb", A::Forward, "open//x.alb", 19},
      {"open upper", {"OPEN///a/b.alb"}, A::OpenAlbum, "/a/b.alb", A::Forward, "OPEN///a/b.alb", 19},
      {"open mixed", {"OpEn//y"}, A::OpenAlbum, "y", A::Forward, "OpEn//y", 19},
      {"download prefix alone", {"vtl://"}, A::InstallPackage, "vtl://", A::InstallPackage, "vtl://", 0},
      {"open prefix alone", {"OPEN//"}, A::InstallPackage, "OPEN//", A::InstallPackage, "OPEN//", 0},
      {"five characters", {"vtl:/"}, A::InstallPackage, "vtl:/", A::InstallPackage, "vtl:/", 0},
      {"blank after prefix", {"vtl://", ""}, A::Download, " ", A::Forward, "vtl:// ", 15},
      {"prefix split by a blank", {"vtl:", "//x"}, A::InstallPackage, "vtl: //x", A::InstallPackage,
       "vtl: //x", 0},
      {"unquoted path with blanks", QStringList{"/home/u/My", "Templates/Wedding", "Book", "30x30.TPK"},
       A::InstallPackage, kLongPackage, A::InstallPackage, kLongPackage, 0},
      {"open path with blanks", {"open///a", "b/c.alb"}, A::OpenAlbum, "/a b/c.alb", A::Forward,
       "open///a b/c.alb", 19},
      {"no-register taken off", {"--no-register", "vtl://q"}, A::Download, "q", A::Forward, "vtl://q", 15},
      {"option after the command is text", {"x.TPK", "--help"}, A::InstallPackage, "x.TPK --help",
       A::InstallPackage, "x.TPK --help", 0},
      {"double dash ends options", {"--", "--help"}, A::InstallPackage, "--help", A::InstallPackage,
       "--help", 0},
      {"local file url", {"file:///tmp/a%20b.TPK"}, A::InstallPackage, "/tmp/a b.TPK", A::InstallPackage,
       "/tmp/a b.TPK", 0},
      // What a file manager passes for a double-clicked album.
      {"album path", QStringList{"/home/u/My", "Albums/Trip.alb"}, A::OpenAlbum,
       "/home/u/My Albums/Trip.alb", A::Forward, "open///home/u/My Albums/Trip.alb", 19},
      {"album path upper case", {"/a/B.ALB"}, A::OpenAlbum, "/a/B.ALB", A::Forward,
       "open///a/B.ALB", 19},
      {"album file url", {"file:///a/%E7%9B%B8%E5%86%8C.alb"}, A::OpenAlbum, "/a/相册.alb",
       A::Forward, "open///a/相册.alb", 19},
      {"album extension alone", {".alb"}, A::InstallPackage, ".alb", A::InstallPackage, ".alb", 0},
      {"help", {"--help", "vtl://x"}, A::ShowHelp, "", A::ShowHelp, "", 0},
      {"version", {"--version"}, A::ShowVersion, "", A::ShowVersion, "", 0},
      {"preview", {"--preview", "a b.alb"}, A::Preview, "a b.alb", A::Preview, "a b.alb", 0},
      {"preview without album", {"--preview"}, A::UsageError, "", A::UsageError, "", 0},
      {"preview with more words", {"--preview", "a.alb", "b"}, A::UsageError, "", A::UsageError, "", 0},
  };
}

TEST(StartupCommand, FirstAndSecondInstance) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const StartupRequest first = ParseStartup(c.words, true);
    EXPECT_EQ(first.action, c.first);
    // Text is compared only outside UsageError, where the rows leave it empty and unspecified.
    if (first.action != StartupAction::UsageError) {
      EXPECT_EQ(first.text, c.firstText);
    }

    const StartupRequest second = ParseStartup(c.words, false);
    EXPECT_EQ(second.action, c.second);
    if (second.action != StartupAction::UsageError) {
      EXPECT_EQ(second.text, c.secondText);
    }
    EXPECT_EQ(second.code, c.secondCode);
  }
}

// A relative album path is made absolute here: the running instance that
// opens it has a folder of its own. A folder named like an album is none.
TEST(StartupCommand, AlbumPathMadeAbsoluteAndFoldersAreNoAlbums) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString previous = QDir::currentPath();
  // The current folder is switched so the relative name resolves against the temporary folder. It
  // is switched back before the expectations so later tests run from where they began.
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  const QString absolute = QDir(dir.path()).absoluteFilePath(QStringLiteral("Trip.alb"));
  // Trip.alb is never created on disk, yet it still counts as an album; only the folder made next
  // is refused, which is why mkdir comes after these two parses.
  const StartupRequest first = ParseStartup({QStringLiteral("Trip.alb")}, true);
  const StartupRequest second = ParseStartup({QStringLiteral("Trip.alb")}, false);
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Folder.alb")));
  const StartupRequest folder = ParseStartup({QStringLiteral("Folder.alb")}, true);
  QDir::setCurrent(previous);

  EXPECT_EQ(first.action, StartupAction::OpenAlbum);
  EXPECT_EQ(first.text, absolute);
  EXPECT_EQ(second.action, StartupAction::Forward);
  EXPECT_EQ(second.text, QStringLiteral("open//") + absolute);
  EXPECT_EQ(folder.action, StartupAction::InstallPackage);
}

// An album path too long to hand over is not handed over in part.
TEST(StartupCommand, LongAlbumPathIsNotForwarded) {
  // One slash, 1012 letters and ".alb" make 1017 characters; with the six of "open//" the
  // forwarded text is exactly 1023 bytes. Adding "/a" in front makes 1025, over the limit, and the
  // request is refused whole.
  const QString path =
      QStringLiteral("/") + QString(1012, QLatin1Char('a')) + QStringLiteral(".alb");
  EXPECT_EQ(ParseStartup({path}, false).action, StartupAction::Forward);  // 6 + 1017 bytes
  EXPECT_EQ(ParseStartup({QStringLiteral("/a") + path}, false).action, StartupAction::NotForwarded);
}

TEST(StartupCommand, NoRegisterIsOnlyAnOptionInFront) {
  // The flag is on unless --no-register comes first; after the first word it becomes part of the
  // joined text instead of an option.
  EXPECT_TRUE(ParseStartup({"vtl://x"}, true).registerDesktop);
  EXPECT_FALSE(ParseStartup({"--no-register"}, true).registerDesktop);
  EXPECT_EQ(ParseStartup({"--no-register"}, true).action, StartupAction::ShowMain);
  const StartupRequest late = ParseStartup({"a", "--no-register"}, true);
  EXPECT_TRUE(late.registerDesktop);
  EXPECT_EQ(late.text, QStringLiteral("a --no-register"));
}

// Every letter case of both prefixes is a request; the rest is kept as it is.
TEST(StartupCommand, PrefixInEveryLetterCase) {
  // For each prefix, every subset of its letter positions is uppercased through a bit mask. A
  // prefix with three letters gives masks 0 to 7, so eight spellings, each tried with and without
  // a following "Rest".
  for (const char* prefix : {kUrlPrefix, kOpenPrefix}) {
    QList<int> letters;
    for (int i = 0; i < kPrefixLength; ++i)
      if (QChar(prefix[i]).isLetter()) letters << i;
    for (int mask = 0; mask < (1 << letters.size()); ++mask) {
      QString command = QString::fromLatin1(prefix);
      for (int bit = 0; bit < letters.size(); ++bit)
        if (mask & (1 << bit)) command[letters[bit]] = command[letters[bit]].toUpper();
      SCOPED_TRACE(command.toStdString());
      const StartupRequest first = ParseStartup({command + QStringLiteral("Rest")}, true);
      // Comparing pointers is enough here, since prefix walks the same two constants.
      EXPECT_EQ(first.action, prefix == kUrlPrefix ? StartupAction::Download : StartupAction::OpenAlbum);
      EXPECT_EQ(first.text, QStringLiteral("Rest"));
      const StartupRequest alone = ParseStartup({command}, true);
      EXPECT_EQ(alone.action, StartupAction::InstallPackage);
    }
  }
}

// A character whose Unicode lower case is an ASCII letter does not make a
// prefix: the test is on the prefix's own letters.
TEST(StartupCommand, NonAsciiLookalikesAreNoPrefix) {
  const QString kelvinLike = QString(QChar(0x212A)) + QStringLiteral("tl://x");  // KELVIN SIGN
  EXPECT_FALSE(hasRequestPrefix(kelvinLike, kUrlPrefix));
  // An ASCII capital still matches, so only the lookalike is refused.
  EXPECT_TRUE(hasRequestPrefix(QStringLiteral("Vtl://x"), kUrlPrefix));
}

// A second instance hands over at most 1023 bytes in the code page.
TEST(StartupCommand, ForwardLimitInCodePageBytes) {
  struct Limit {
    QString command;
    StartupAction expected;
  };
  // Six prefix bytes plus 1017 letters give exactly 1023; ascii1024 is one byte over.
  const QString ascii1023 = QStringLiteral("vtl://") + QString(1017, QLatin1Char('a'));
  const QString ascii1024 = ascii1023 + QLatin1Char('a');
  // Each of these characters takes two bytes in the code page.
  const QString wide1023 = QStringLiteral("open//") + QString(1, QLatin1Char('x')) + QString(508, QChar(0x76F8));
  const QString wide1025 = wide1023 + QChar(0x76F8);
  const std::vector<Limit> limits = {
      {ascii1023, StartupAction::Forward},
      {ascii1024, StartupAction::NotForwarded},
      {wide1023, StartupAction::Forward},
      {wide1025, StartupAction::NotForwarded},
  };
  for (const Limit& l : limits) {
    // The trace shows the character count, which for the wide strings is smaller than their byte
    // count.
    SCOPED_TRACE(l.command.size());
    EXPECT_EQ(ParseStartup({l.command}, false).action, l.expected);
    // A first instance has no such limit.
    EXPECT_NE(ParseStartup({l.command}, true).action, StartupAction::NotForwarded);
  }
  // Confirms the test's own arithmetic for the ASCII string: 1023 characters are 1023 bytes.
  ASSERT_EQ(ascii1023.toUtf8().size(), 1023);
}

}  // namespace
