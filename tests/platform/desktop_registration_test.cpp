/*
 * Checks the desktop integration files written under a data folder. The entry's Exec line must
 * read back as the program path plus %u, however the path has to be quoted. The MIME package must
 * match .tpk and .alb names in any case. A repeated run must rewrite only the files that differ.
 * Small local parsers read the files the way a launcher and the MIME database would, and the
 * system's own tools check them too where installed. A failure comes back in the result and does
 * not stop the program.
 */
#include "platform/desktop_registration.h"

#include "support/test_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

using namespace vtl;

namespace {

// Splits at the first '='. Lines with no '=' after their first character, such as group headers
// and blank lines, are skipped, and a repeated key keeps its last value.
std::map<QString, QString> desktopEntryKeys(const QByteArray& text) {
  std::map<QString, QString> keys;
  for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq > 0) keys[line.left(eq)] = line.mid(eq + 1);
  }
  return keys;
}

// Reads an Exec value back as a launcher does: the string escapes first, then
// the quoting of arguments, then "%%".
QStringList execArguments(const QString& value) {
  QString unescaped;
  for (qsizetype i = 0; i < value.size(); ++i) {
    if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
      const QChar n = value[++i];
      unescaped += n == QLatin1Char('s') ? QChar(' ') : n == QLatin1Char('n') ? QChar('\n') : n;
    } else {
      unescaped += value[i];
    }
  }
  QStringList arguments;
  QString current;
  bool inQuotes = false;
  bool any = false;
  // The second pass splits on unquoted spaces, and inside double quotes a backslash takes the next
  // character literally. `any` marks that an argument has begun, so "" yields one empty argument
  // while a run of spaces yields none.
  for (qsizetype i = 0; i < unescaped.size(); ++i) {
    const QChar c = unescaped[i];
    if (inQuotes) {
      if (c == QLatin1Char('\\') && i + 1 < unescaped.size()) current += unescaped[++i];
      else if (c == QLatin1Char('"')) inQuotes = false;
      else current += c;
    } else if (c == QLatin1Char('"')) {
      inQuotes = any = true;
    } else if (c == QLatin1Char(' ')) {
      if (any) arguments << current;
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) arguments << current;
  // %% is unescaped last, so a path whose % was written as %% reads back with its single %.
  for (QString& a : arguments) a.replace(QStringLiteral("%%"), QStringLiteral("%"));
  return arguments;
}

// One <glob> of the MIME package. Any case-sensitive value other than "true", or no attribute at
// all, counts as case-insensitive.
struct Glob {
  QString pattern;
  bool caseSensitive;
};

std::vector<Glob> globsOf(const QByteArray& xml, const char* mimeType) {
  std::vector<Glob> globs;
  QXmlStreamReader reader(xml);
  QString type;
  while (!reader.atEnd()) {
    // Only start elements matter. `type` holds the nearest preceding <mime-type>, and each <glob>
    // is credited to it.
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    if (reader.name() == QLatin1String("mime-type")) type = reader.attributes().value("type").toString();
    if (reader.name() == QLatin1String("glob") && type == QLatin1String(mimeType))
      globs.push_back({reader.attributes().value("pattern").toString(),
                       reader.attributes().value("case-sensitive") == QLatin1String("true")});
  }
  // A package that is not well-formed XML fails the calling test here, instead of just yielding
  // fewer globs.
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  return globs;
}

bool globsMatch(const std::vector<Glob>& globs, const QString& name) {
  for (const Glob& g : globs) {
    // fromWildcard anchors the whole name, so a pattern such as *.tpk in insensitive mode matches
    // "My Book.TpK" but not "a.TPKX".
    const auto re = QRegularExpression::fromWildcard(
        g.pattern, g.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    if (re.match(name).hasMatch()) return true;
  }
  return false;
}

// Each path must come back as one argument followed by %u. The paths are plain, with spaces, and
// mixed with quotes, $, backticks, a backslash, a percent sign and non-ASCII characters.
TEST(DesktopRegistration, ExecKeepsAnyProgramPathOneArgument) {
  const QStringList paths = {
      QStringLiteral("/opt/Folimora/folimora"),
      QStringLiteral("/home/u/My Apps/Folimora 2/folimora"),
      QStringLiteral("/tmp/a \"b\" $HOME `x` \\c 100%/我的/folimora"),
  };
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    const auto keys = desktopEntryKeys(platform::desktopEntryText(path));
    ASSERT_TRUE(keys.count(QStringLiteral("Exec")));
    EXPECT_EQ(execArguments(keys.at(QStringLiteral("Exec"))), (QStringList{path, QStringLiteral("%u")}));
  }
  // A line break cannot stand in a desktop entry: no entry rather than a broken one.
  EXPECT_TRUE(platform::desktopEntryText(QStringLiteral("/a\nb/folimora")).isEmpty());
}

TEST(DesktopRegistration, WritesEntryMimePackageAndIcon) {
  test::TestFolder folder;
  const QString home = folder.path(QStringLiteral("share"));
  const QString program = QStringLiteral("/opt/My Apps/folimora");
  // With false as the last argument, this call is expected to start no tools, as toolsStarted
  // shows below.
  const auto result = platform::RegisterDesktopIntegration(program, home, false);
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  // The three files are the desktop entry, the MIME package and the SVG icon, each read back
  // below.
  EXPECT_EQ(result.written.size(), 3);
  EXPECT_TRUE(result.toolsStarted.isEmpty());

  const QString entryFile = home + QStringLiteral("/applications/folimora.desktop");
  const auto keys = desktopEntryKeys(folder.read(QStringLiteral("share/applications/folimora.desktop")));
  EXPECT_EQ(keys.at(QStringLiteral("Type")), QStringLiteral("Application"));
  EXPECT_EQ(keys.at(QStringLiteral("Icon")), QStringLiteral("folimora"));
  const QStringList mimeTypes = keys.at(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  EXPECT_TRUE(mimeTypes.contains(QStringLiteral("x-scheme-handler/vtl")));
  EXPECT_TRUE(mimeTypes.contains(QLatin1String(platform::kPackageMimeType)));
  EXPECT_TRUE(mimeTypes.contains(QLatin1String(platform::kAlbumMimeType)));
  EXPECT_EQ(execArguments(keys.at(QStringLiteral("Exec"))), (QStringList{program, QStringLiteral("%u")}));

  const QByteArray mimePackage = folder.read(QStringLiteral("share/mime/packages/folimora.xml"));
  const std::vector<Glob> globs = globsOf(mimePackage, platform::kPackageMimeType);
  ASSERT_FALSE(globs.empty());
  // Only the extension counts, in any mix of capitals. A longer or shorter extension, a bare name
  // without a dot, or the album extension must not match.
  for (const char* name : {"a.TPK", "a.tpk", "a.Tpk", "a.tPk", "a.tpK", "My Book.TpK"})
    EXPECT_TRUE(globsMatch(globs, QString::fromLatin1(name))) << name;
  for (const char* name : {"a.TPKX", "a.tp", "TPK", "a.alb"})
    EXPECT_FALSE(globsMatch(globs, QString::fromLatin1(name))) << name;
  const std::vector<Glob> albumGlobs = globsOf(mimePackage, platform::kAlbumMimeType);
  for (const char* name : {"a.alb", "My Book.ALB", "旅行.Alb"})
    EXPECT_TRUE(globsMatch(albumGlobs, QString::fromUtf8(name))) << name;
  for (const char* name : {"a.albx", "a.abm", "a.TPK"})
    EXPECT_FALSE(globsMatch(albumGlobs, QString::fromLatin1(name))) << name;

  const QByteArray icon = folder.read(QStringLiteral("share/icons/hicolor/scalable/apps/folimora.svg"));
  EXPECT_TRUE(icon.contains("<svg"));

  // The system's own tools accept what was written, where they are installed.
  const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
  // Where the validator is not on PATH the check is skipped, so the test still passes.
  if (!validator.isEmpty()) {
    QProcess validate;
    validate.start(validator, {entryFile});
    ASSERT_TRUE(validate.waitForFinished(20000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
  }
  const QString mimeTool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
  if (!mimeTool.isEmpty()) {
    QProcess update;
    update.start(mimeTool, {home + QStringLiteral("/mime")});
    ASSERT_TRUE(update.waitForFinished(60000));
    EXPECT_EQ(update.exitCode(), 0) << update.readAllStandardError().toStdString();
    const QByteArray globs2 = folder.read(QStringLiteral("share/mime/globs2"));
    // Once the database is rebuilt under home/mime, its globs2 index must list both types with
    // lowercase patterns.
    EXPECT_TRUE(globs2.contains(QByteArray(platform::kPackageMimeType) + ":*.tpk"));
    EXPECT_TRUE(globs2.contains(QByteArray(platform::kAlbumMimeType) + ":*.alb"));
  }
}

TEST(DesktopRegistration, RewritesOnlyWhatChanged) {
  test::TestFolder folder;
  const QString home = folder.path(QStringLiteral("share"));
  ASSERT_TRUE(platform::RegisterDesktopIntegration(QStringLiteral("/opt/a/folimora"), home, false).ok);

  // A second run with the same path finds every file up to date: it succeeds but reports no change
  // and writes nothing.
  const auto same = platform::RegisterDesktopIntegration(QStringLiteral("/opt/a/folimora"), home, false);
  EXPECT_TRUE(same.ok);
  EXPECT_FALSE(same.changed);
  EXPECT_TRUE(same.written.isEmpty());

  // The program moved: its entry follows it.
  const auto moved = platform::RegisterDesktopIntegration(QStringLiteral("/opt/b/folimora"), home, false);
  EXPECT_TRUE(moved.ok);
  // Only the entry holds the program path, so only it is rewritten; the MIME package and the icon
  // stay as they were.
  EXPECT_EQ(moved.written, QStringList{home + QStringLiteral("/applications/folimora.desktop")});
  EXPECT_TRUE(folder.read(QStringLiteral("share/applications/folimora.desktop")).contains("/opt/b/folimora"));

  // A damaged entry is put right.
  folder.write(QStringLiteral("share/mime/packages/folimora.xml"), "<half");
  const auto repaired = platform::RegisterDesktopIntegration(QStringLiteral("/opt/b/folimora"), home, false);
  // The damaged package differs from mimePackageText(), so only that file is written again, and
  // afterwards it equals that text.
  EXPECT_EQ(repaired.written, QStringList{home + QStringLiteral("/mime/packages/folimora.xml")});
  EXPECT_EQ(folder.read(QStringLiteral("share/mime/packages/folimora.xml")), platform::mimePackageText());
}

TEST(DesktopRegistration, FailureIsReportedNotFatal) {
  test::TestFolder folder;
  // The data folder cannot be made: a file stands in its place.
  const QString blocked = folder.write(QStringLiteral("share"), "not a folder");
  // A regular file named share stands where the data folder would have to be made.
  const auto result = platform::RegisterDesktopIntegration(QStringLiteral("/opt/a/folimora"), blocked, false);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.isEmpty());
  EXPECT_TRUE(result.written.isEmpty());
  // The blocking file keeps its content, because the failed run touched nothing.
  EXPECT_EQ(folder.read(QStringLiteral("share")), QByteArray("not a folder"));
}

TEST(DesktopRegistration, DataHomeFromTheEnvironment) {
  // This test changes the process environment, so the saved value is put back at the end. Only
  // EXPECTs come before that, so the restore always runs.
  const QByteArray saved = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", "/srv/u/share");
  EXPECT_EQ(platform::xdgDataHome(), QStringLiteral("/srv/u/share"));
  // A relative value is not a data home.
  qputenv("XDG_DATA_HOME", "share");
  // A relative value is ignored, and the fallback ends in /.local/share.
  EXPECT_TRUE(platform::xdgDataHome().endsWith(QStringLiteral("/.local/share")));
  qputenv("XDG_DATA_HOME", saved);
  // qputenv with an empty value leaves the variable set but empty, so an empty saved value means
  // it is removed.
  if (saved.isEmpty()) qunsetenv("XDG_DATA_HOME");
}

}  // namespace
