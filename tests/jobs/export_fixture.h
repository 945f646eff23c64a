#pragma once
// What the e-album and screensaver tests share: an album on disk, an
// application folder holding the player files as the build lays them out, a
// home and configuration folder of the test's own and a desktop that records
// instead of opening windows.
#include "jobs/photo_fixture.h"
#include "support/album_fixture.h"
#include "support/recording_desktop.h"
#include "support/test_folder.h"

#include <QDateTime>
#include <QString>
#include <gtest/gtest.h>

namespace vtl::test {

class ExportTest : public ::testing::Test {
 protected:
  ExportTest();
  ~ExportTest() override;

  // Native path inside the application folder.
  QString app(const QString& relative) const;
  // A music file of the test folder with the given content.
  QString song(const QString& name, const QByteArray& content);
  // Bytes of a file; empty when it is not there.
  static QByteArray bytes(const QString& path);
  static QDateTime modified(const QString& path);

  AlbumFixture album{{.spreads = 3}};
  TestFolder home;  // HOME and XDG_CONFIG_HOME
  ScopedEnv homeEnv{"HOME", home.path(QStringLiteral("home"))};
  ScopedEnv configEnv{"XDG_CONFIG_HOME", home.path(QStringLiteral("config"))};
  RecordingDesktop desktop;
  const QByteArray viewer = "#!/bin/sh\necho viewer\n";
};

}  // namespace vtl::test
