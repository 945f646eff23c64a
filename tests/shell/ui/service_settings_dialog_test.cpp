// The settings dialog's service address: kept only once the host answered
// there; a bad or silent address is said and nothing changes; the check runs
// off the window's thread, shows that it runs, and Esc stops it.
#include "shell/ui/service_settings_dialog.h"

#include "platform/prompter.h"
#include "shell/program_settings.h"
#include "shell/service_address.h"
#include "support/test_folder.h"
#include "support/test_http_server.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

namespace vtl::shell::ui {
namespace {

class ServiceSettingsDialogTest : public ::testing::Test {
 protected:
  // Clears the environment variable so the address box stays editable, and sets a known old host
  // that each test compares against.
  void SetUp() override {
    qunsetenv(kServiceHostVariable);
    platform::setPrompter(&prompter);
    settings = std::make_unique<ProgramSettings>(folder.path(QStringLiteral("desktop.ini")));
    settings->setServiceHost(QStringLiteral("http://old.example:8080"));
  }
  // Unsets the variable again, because one test sets it and it must not leak into the next.
  void TearDown() override {
    platform::setPrompter(nullptr);
    qunsetenv(kServiceHostVariable);
  }
  // Selecting everything first makes the typed text replace the old address; Return submits it and
  // starts the check.
  static void typeAddress(ServiceSettingsDialog& dialog, const QString& address) {
    dialog.addressBox()->selectAll();
    QTest::keyClicks(dialog.addressBox(), address);
    QTest::keyClick(dialog.addressBox(), Qt::Key_Return);
  }

  test::TestFolder folder;
  platform::ScriptedPrompter prompter;
  std::unique_ptr<ProgramSettings> settings;
};

TEST_F(ServiceSettingsDialogTest, AnAddressIsKeptOnceTheHostAnswersThere) {
  test::TestHttpServer server;
  ServiceSettingsDialog dialog(*settings);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  EXPECT_EQ(dialog.addressBox()->text(), QStringLiteral("http://old.example:8080"));
  EXPECT_EQ(QApplication::focusWidget(), dialog.addressBox());

  QSignalSpy finished(&dialog, &ServiceSettingsDialog::checkFinished);
  // Types the root with a trailing slash, but the stored host is expected to equal the root
  // without it.
  typeAddress(dialog, server.root() + QStringLiteral("/"));
  ASSERT_TRUE(finished.wait(20000));
  EXPECT_TRUE(finished.first().first().toBool());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(settings->serviceHost(), server.root());
  // A fresh ProgramSettings on the same file reads the host back from disk.
  EXPECT_EQ(ProgramSettings(settings->file()).serviceHost(), server.root())
      << "written to the file";
  EXPECT_GE(server.requests().size(), 1u);
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(ServiceSettingsDialogTest, ABadOrSilentAddressIsSaidAndNothingChanges) {
  ServiceSettingsDialog dialog(*settings);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

  // A non-http address is refused at once: no check starts, and only the bad-address text is
  // shown.
  typeAddress(dialog, QStringLiteral("ftp://files.example"));
  EXPECT_FALSE(dialog.isChecking());
  ASSERT_EQ(prompter.texts(), QStringList{QString::fromUtf8(kBadAddressText)});

  const QString unreachable = test::TestHttpServer::UnreachableRoot();
  QSignalSpy finished(&dialog, &ServiceSettingsDialog::checkFinished);
  typeAddress(dialog, unreachable);
  ASSERT_TRUE(finished.wait(20000));
  EXPECT_FALSE(finished.first().first().toBool());
  // Two texts: the earlier bad address, then this unreachable one.
  ASSERT_EQ(prompter.texts().size(), 2);
  EXPECT_EQ(prompter.texts().back(), QString::fromUtf8(kAddressUnreachableText).arg(unreachable));
  EXPECT_TRUE(prompter.texts().back().startsWith(QStringLiteral("无法连接服务器 http://127.0.0.1:")));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(settings->serviceHost(), QStringLiteral("http://old.example:8080"));
}

TEST_F(ServiceSettingsDialogTest, TheCheckShowsItRunsAndEscStopsItBeforeClosing) {
  // The silent server keeps the check running until something stops it.
  QTcpServer silent;  // takes the connection, never answers
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  const QString address = QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort());
  ServiceSettingsDialog dialog(*settings);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QSignalSpy finished(&dialog, &ServiceSettingsDialog::checkFinished);
  typeAddress(dialog, address);
  ASSERT_TRUE(dialog.isChecking());
  EXPECT_FALSE(dialog.okButton()->isEnabled());
  EXPECT_TRUE(dialog.addressBox()->isReadOnly());
  EXPECT_EQ(dialog.statusLabel()->text(), QString::fromUtf8(kCheckingAddressText).arg(address));

  // The first Esc only stops the running check; the dialog stays open.
  QTest::keyClick(&dialog, Qt::Key_Escape);  // stops the check, keeps the dialog
  ASSERT_TRUE(finished.wait(20000));
  EXPECT_FALSE(finished.first().first().toBool());
  EXPECT_FALSE(dialog.isChecking());
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.okButton()->isEnabled());
  EXPECT_TRUE(prompter.shown().empty()) << "a stop is no failure to report";
  EXPECT_EQ(settings->serviceHost(), QStringLiteral("http://old.example:8080"));

  // With no check running, Esc now rejects the dialog.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ServiceSettingsDialogTest, AnAddressFromTheEnvironmentIsShownNotChanged) {
  // An address from the environment takes precedence: the box is read-only, OK is disabled, and
  // the label names the variable.
  qputenv(kServiceHostVariable, "http://env.example:9000");
  ServiceSettingsDialog dialog(*settings);
  dialog.show();
  EXPECT_EQ(dialog.addressBox()->text(), QStringLiteral("http://env.example:9000"));
  EXPECT_TRUE(dialog.addressBox()->isReadOnly());
  EXPECT_FALSE(dialog.okButton()->isEnabled());
  EXPECT_TRUE(dialog.statusLabel()->text().contains(QString::fromLatin1(kServiceHostVariable)));
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace vtl::shell::ui
