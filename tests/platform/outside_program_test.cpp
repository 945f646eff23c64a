#include "platform/outside_program.h"

#include "support/test_folder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace vtl::platform {
namespace {

// A program that writes, into the file named by its first argument, its
// working folder, its other arguments one a line, then what it read from its
// input; the file appears complete or not at all.
const QByteArray kReporter =
    "#!/bin/sh\n"
    "out=\"$1\"; shift\n"
    "{ pwd; for a in \"$@\"; do echo \"$a\"; done; cat; } > \"$out.part\" && mv \"$out.part\" \"$out\"\n";

QString WriteProgram(const test::TestFolder& folder, const QString& name, bool executable) {
  const QString path = folder.write(name, kReporter);
  QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
  if (executable) mode |= QFile::ExeOwner;
  QFile::setPermissions(path, mode);
  return path;
}

QByteArray WaitForFile(const QString& path) {
  QElapsedTimer clock;
  clock.start();
  while (!QFileInfo::exists(path) && clock.elapsed() < 10000) QThread::msleep(20);
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(StartOutsideProgram, RefusesWhatIsMissingOrNotAProgram) {
  test::TestFolder folder;
  const QString marker = folder.path("marker");
  EXPECT_FALSE(StartOutsideProgram(QString()));
  EXPECT_FALSE(StartOutsideProgram(folder.path("Updater"), {marker}));
  EXPECT_FALSE(StartOutsideProgram(WriteProgram(folder, "plain", false), {marker}));
  ASSERT_TRUE(QDir().mkpath(folder.path("a folder")));
  EXPECT_FALSE(StartOutsideProgram(folder.path("a folder"), {marker}));
  QThread::msleep(200);
  EXPECT_FALSE(QFileInfo::exists(marker)) << "nothing may have run";
}

TEST(StartOutsideProgram, StartsInItsFolderWithTheArgumentsAsGivenAndNoInput) {
  test::TestFolder folder;
  const QString program = WriteProgram(folder, "app/Vantorel", true);
  const QString marker = folder.path("marker");
  // Words a shell would act on reach the program untouched.
  ASSERT_TRUE(StartOutsideProgram(program, {marker, "two words", "$(touch pwned); *"}));
  const QByteArray report = WaitForFile(marker);
  const QByteArray expected = QFileInfo(program).canonicalPath().toUtf8() + "\ntwo words\n$(touch pwned); *\n";
  EXPECT_EQ(report, expected);
  EXPECT_FALSE(QFileInfo::exists(folder.path("app/pwned")));
}

}  // namespace
}  // namespace vtl::platform
