/*
 * Drives SenderWindow against UploadReceiverStandIn, an upload host on this machine, using a 600
 * KiB file of seeded random bytes. The window runs a SenderSession that sends the file and retries
 * with short pauses when the host goes away. On success the session hands the uploaded file's path
 * to the program that holds the single-instance socket. The tests cover the hand-back, the case
 * with no program to take it, cancelling by Esc or button with the partial upload kept and later
 * resumed, and a refused ticket.
 */
#include "online/ui/sender_window.h"

#include "platform/prompter.h"
#include "platform/single_instance.h"
#include "platform/startup_command.h"
#include "support/test_folder.h"
#include "upload_receiver_stand_in.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vtl::online::ui {
namespace {

// The receiver is built with this ticket; a window given any other ticket is refused.
const QByteArray kTicket(64, 'c');

class SenderWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setPrompter(&prompter);
    ASSERT_TRUE(receiver.start());
    // Seed 3 makes the content the same on every run. Because the bytes are random, a resumed
    // upload that joined its parts wrongly would not compare equal.
    QByteArray bytes(600 * 1024, Qt::Uninitialized);
    QRandomGenerator random(3);
    for (char& c : bytes) c = char(random.generate() & 0xff);
    content = bytes;
    path = folder.write(QStringLiteral("Album/Upload/Summer"), content);
    // Each test folder has its own socket path, so a SingleInstance here does not meet one from
    // another test.
    socketPath = folder.path(QStringLiteral("instance.socket"));
  }
  void TearDown() override { platform::setPrompter(nullptr); }

  std::unique_ptr<SenderWindow> makeWindow(const QString& ticket = QString::fromLatin1(kTicket)) {
    auto window = std::make_unique<SenderWindow>(path, receiver.root(), ticket, nullptr, socketPath);
    UploadRetryPolicy retry;
    // Pauses of 50 to 200 ms keep the retries quick when the receiver stops.
    retry.firstPauseMs = 50;
    retry.longestPauseMs = 200;
    window->session().setRetryPolicy(retry);
    return window;
  }

  test::TestFolder folder;
  platform::ScriptedPrompter prompter;
  test::UploadReceiverStandIn receiver{kTicket, 64 * 1024};
  QByteArray content;
  QString path;
  QString socketPath;
};

TEST_F(SenderWindowTest, AFinishedUploadIsHandedBackToTheRunningProgramWithCode17) {
  platform::SingleInstance program(socketPath);
  // Claiming the socket first plays the running program that receives the hand-back.
  ASSERT_EQ(program.claim(), platform::SingleInstance::Role::First);
  QSignalSpy requests(&program, &platform::SingleInstance::requestReceived);

  auto window = makeWindow();
  window->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 20000));
  EXPECT_EQ(window->result(), QDialog::Accepted);
  EXPECT_EQ(window->session().ending(), SenderSession::Ending::Delivered);
  ASSERT_TRUE(QTest::qWaitFor([&] { return requests.size() == 1; }, 5000));
  // The request carries kUploadDoneCode and the absolute path of the uploaded file.
  EXPECT_EQ(requests.front().at(0).toInt(), platform::kUploadDoneCode);
  EXPECT_EQ(requests.front().at(1).toString(), QFileInfo(path).absoluteFilePath());
  EXPECT_EQ(receiver.uploads().begin()->second.data, content);
  EXPECT_EQ(window->progressBar()->value(), window->progressBar()->maximum());
  // 600 × 1024 bytes are shown as 600 KB.
  EXPECT_TRUE(window->bytesLabel()->text().endsWith(QStringLiteral("600 KB")));
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(SenderWindowTest, WithoutARunningProgramTheUserIsToldTheUploadIsKept) {
  // No SingleInstance holds the socket, so the finished upload cannot be handed back.
  auto window = makeWindow();
  window->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 20000));
  EXPECT_EQ(window->session().ending(), SenderSession::Ending::NotDelivered);
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_TRUE(prompter.shown().front().text.contains(QStringLiteral("没有运行")));
  // The upload itself is still complete on the receiver.
  EXPECT_TRUE(receiver.uploads().begin()->second.complete);
}

TEST_F(SenderWindowTest, ProgressIsShownAndEscCancelsLeavingAResumableUpload) {
  // The host goes down after a third of the file and stays down.
  receiver.stopWhenPast(200 * 1024);
  auto window = makeWindow();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  // A status text containing "重试" means the session is waiting to retry.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->statusLabel()->text().contains(QStringLiteral("重试")); }, 20000));
  EXPECT_GT(window->progressBar()->value(), 0);
  EXPECT_LT(window->progressBar()->value(), window->progressBar()->maximum());
  EXPECT_TRUE(window->bytesLabel()->text().endsWith(QStringLiteral(" / 600 KB")));
  EXPECT_TRUE(window->isVisible());

  QTest::keyClick(window.get(), Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 10000));
  EXPECT_EQ(window->result(), QDialog::Rejected);
  EXPECT_EQ(window->session().ending(), SenderSession::Ending::Cancelled);
  EXPECT_TRUE(prompter.shown().empty());
  // Cancelling keeps the local file.
  EXPECT_TRUE(QFileInfo::exists(path));
  const auto held = receiver.uploads().begin()->second;
  EXPECT_FALSE(held.complete);
  // The receiver keeps what arrived before it stopped, which is past the 200 KiB mark.
  EXPECT_GT(held.data.size(), 200 * 1024);

  // The next run goes on from there.
  ASSERT_TRUE(receiver.start());
  auto again = makeWindow();
  again->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !again->isVisible(); }, 20000));
  EXPECT_TRUE(again->session().outcome().resumed);
  EXPECT_EQ(receiver.uploads().begin()->second.data, content);
  EXPECT_EQ(receiver.bytesReceived(), content.size());
}

TEST_F(SenderWindowTest, TheCancelButtonStopsTheTransfer) {
  receiver.stopWhenPast(100 * 1024);
  auto window = makeWindow();
  window->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->statusLabel()->text().contains(QStringLiteral("重试")); }, 20000));
  QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 10000));
  EXPECT_EQ(window->session().ending(), SenderSession::Ending::Cancelled);
}

TEST_F(SenderWindowTest, ARefusedUploadIsToldAndNothingIsHandedBack) {
  platform::SingleInstance program(socketPath);
  ASSERT_EQ(program.claim(), platform::SingleInstance::Role::First);
  QSignalSpy requests(&program, &platform::SingleInstance::requestReceived);
  // A ticket of 'd' characters is not the receiver's ticket.
  auto window = makeWindow(QString(64, QLatin1Char('d')));
  window->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 20000));
  EXPECT_EQ(window->session().ending(), SenderSession::Ending::Failed);
  ASSERT_EQ(prompter.shown().size(), 1u);
  EXPECT_TRUE(prompter.shown().front().text.startsWith(QStringLiteral("上传失败：")));
  // Gives any late hand-back time to arrive before the requests are counted.
  QTest::qWait(100);
  EXPECT_EQ(requests.size(), 0);
}

}  // namespace
}  // namespace vtl::online::ui
