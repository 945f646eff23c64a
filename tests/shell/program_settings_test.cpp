#include "shell/program_settings.h"

#include "support/test_folder.h"

#include <gtest/gtest.h>

using namespace vtl;

namespace {

struct HostCase {
  const char* environment;  // nullptr: not set
  const char* stored;       // nullptr: not stored
  const char* expected;
};

class ServiceHostTest : public ::testing::TestWithParam<HostCase> {
 protected:
  void TearDown() override { qunsetenv(shell::kServiceHostVariable); }
};

}  // namespace

TEST_P(ServiceHostTest, EnvironmentThenFileThenDefault) {
  const HostCase& c = GetParam();
  test::TestFolder folder;
  shell::ProgramSettings settings(folder.path(QStringLiteral("folimora.ini")));
  if (c.environment) qputenv(shell::kServiceHostVariable, c.environment);
  else qunsetenv(shell::kServiceHostVariable);
  if (c.stored) settings.setServiceHost(QString::fromUtf8(c.stored));

  EXPECT_EQ(settings.serviceHost(), QString::fromUtf8(c.expected));
  EXPECT_EQ(shell::ServicePageUrl(settings, QStringLiteral("/sf_sample.htm?sf=1")).toString(),
            QString::fromUtf8(c.expected) + QStringLiteral("/sf_sample.htm?sf=1"));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ServiceHostTest,
    ::testing::Values(HostCase{nullptr, nullptr, "http://127.0.0.1:8080"},
                      HostCase{nullptr, "http://photos.example:9000/", "http://photos.example:9000"},
                      HostCase{"http://127.0.0.1:5000//", "http://photos.example:9000",
                               "http://127.0.0.1:5000"},
                      HostCase{"  ", "http://photos.example:9000", "http://photos.example:9000"}));

TEST(ProgramSettings, RemembersBetweenInstances) {
  test::TestFolder folder;
  const QString file = folder.path(QStringLiteral("folimora.ini"));
  {
    shell::ProgramSettings settings(file);
    EXPECT_TRUE(settings.photoFolder().isEmpty());
    settings.setPhotoFolder(QStringLiteral("/home/someone/照片 2026"));
    EXPECT_TRUE(settings.albumFolder().isEmpty());
    settings.setAlbumFolder(QStringLiteral("/media/u/备份/相册"));
    settings.setMainWindowLayout(QByteArray("\x01\x02geometry", 10), QByteArray("state\0x", 7));
  }
  const shell::ProgramSettings again(file);
  EXPECT_EQ(again.photoFolder(), QStringLiteral("/home/someone/照片 2026"));
  EXPECT_EQ(again.albumFolder(), QStringLiteral("/media/u/备份/相册"));
  EXPECT_EQ(again.mainWindowGeometry(), QByteArray("\x01\x02geometry", 10));
  EXPECT_EQ(again.mainWindowState(), QByteArray("state\0x", 7));
}
