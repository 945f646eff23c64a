// One instance per user: real program starts (vtl_instance_peer starts as the
// desktop program does) against a socket in a test folder.
#include "platform/code_page.h"
#include "platform/single_instance.h"
#include "platform/startup_command.h"
#include "support/gui_application.h"
#include "support/test_folder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vtl;

namespace {

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureGuiApplication();
    ASSERT_TRUE(folder.ok());
    socket = folder.path(QStringLiteral("instance"));
    record = folder.path(QStringLiteral("record.txt"));
  }

  void TearDown() override {
    for (auto& p : peers) {
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
    }
  }

  QProcess* start(const QStringList& words) {
    auto process = std::make_unique<QProcess>();
    process->setProgram(QStringLiteral(VTL_INSTANCE_PEER));
    process->setArguments(QStringList{socket, folder.path(QStringLiteral("data")), record} + words);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    // What the program creates at start-up stays inside the test folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.path(QStringLiteral("data")));
    environment.insert(QStringLiteral("TMPDIR"), folder.path());
    process->setProcessEnvironment(environment);
    process->start();
    peers.push_back(std::move(process));
    return peers.back().get();
  }

  // The first line the peer prints (it prints one when it knows its role).
  static QString firstLine(QProcess* process) {
    QElapsedTimer clock;
    clock.start();
    while (!process->canReadLine() && clock.elapsed() < 20000) {
      if (!process->waitForReadyRead(1000) && process->state() == QProcess::NotRunning) break;
    }
    return QString::fromUtf8(process->readLine()).trimmed();
  }

  // Runs a later start to its end; its printed line.
  QString runSecond(const QStringList& words) {
    QProcess* process = start(words);
    EXPECT_TRUE(process->waitForFinished(20000));
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process->exitCode(), 0);
    return QString::fromUtf8(process->readAllStandardOutput()).trimmed();
  }

  QStringList recorded() const {
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  // Requests are routed from the first instance's event loop, after the
  // sender got its answer: wait until `count` lines are there.
  QStringList waitForRecord(int count) const {
    QElapsedTimer clock;
    clock.start();
    while (recorded().size() < count && clock.elapsed() < 10000) QThread::msleep(20);
    return recorded();
  }

  QString firstStarted(QProcess* process) {
    const QString line = firstLine(process);
    EXPECT_TRUE(line.startsWith(QStringLiteral("first"))) << line.toStdString();
    return line;
  }

  test::TestFolder folder;
  QString socket;
  QString record;
  std::vector<std::unique_ptr<QProcess>> peers;
};

TEST_F(SingleInstanceTest, LaterStartsHandTheirRequestsToTheFirst) {
  QProcess* first = start({});
  const QString line = firstStarted(first);
  EXPECT_EQ(line, QStringLiteral("first %1").arg(int(platform::StartupAction::ShowMain)));

  // Only the owner may reach the socket.
  const QFileInfo info(socket);
  ASSERT_TRUE(info.exists());
  EXPECT_FALSE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

  // A download request with an unquoted blank and an upper-case prefix.
  EXPECT_EQ(runSecond({"VTL://a", "b"}), QStringLiteral("second"));
  EXPECT_EQ(waitForRecord(2), (QStringList{"front", "download\ta b"}));

  // An album path with blanks and Chinese letters.
  EXPECT_EQ(runSecond({"open///home/u/我的 相册/a.alb"}), QStringLiteral("second"));
  EXPECT_EQ(waitForRecord(4).mid(2), (QStringList{"front", "open\t/home/u/我的 相册/a.alb"}));

  // An album file as a file manager passes it: opened by the first.
  const QString album = folder.write(QStringLiteral("My Albums/旅行/旅行.alb"), "ABUM");
  EXPECT_EQ(runSecond(QString(album).split(QLatin1Char(' '))), QStringLiteral("second"));
  EXPECT_EQ(waitForRecord(6).mid(4), (QStringList{"front", "open\t" + album}));

  // An empty later start brings the first to the front; the prefix alone
  // hands over nothing.
  EXPECT_EQ(runSecond({}), QStringLiteral("second"));
  EXPECT_EQ(runSecond({"vtl://"}), QStringLiteral("second"));
  EXPECT_EQ(waitForRecord(7).mid(6), (QStringList{"front"}));

  // The uploader's hand-back: an existing file goes on, a missing one does not.
  const QString uploaded = folder.write(QStringLiteral("up/album.ALBM"), "x");
  EXPECT_TRUE(platform::sendInstanceRequest(socket, platform::kUploadDoneCode, uploaded));
  EXPECT_TRUE(platform::sendInstanceRequest(socket, platform::kUploadDoneCode, folder.path("gone")));
  // A code nobody knows is taken and ignored.
  EXPECT_TRUE(platform::sendInstanceRequest(socket, 16, QStringLiteral("vtl://zzz")));
  EXPECT_EQ(waitForRecord(10).mid(7), (QStringList{"front", "upload\t" + uploaded, "front"}));

  EXPECT_TRUE(platform::sendInstanceRequest(socket, platform::kCloseRequestCode, QString()));
  ASSERT_TRUE(first->waitForFinished(10000));
  EXPECT_EQ(first->exitCode(), 0);
  EXPECT_EQ(recorded().size(), 11);
  EXPECT_EQ(recorded().last(), QStringLiteral("close"));
}

TEST_F(SingleInstanceTest, TooLongRequestIsNotHandedOver) {
  QProcess* first = start({});
  firstStarted(first);
  const QString atLimit = QStringLiteral("vtl://") + QString(platform::kMaxForwardedBytes - 6, QLatin1Char('a'));
  EXPECT_EQ(runSecond({atLimit + QLatin1Char('a')}), QStringLiteral("second"));
  EXPECT_EQ(runSecond({atLimit}), QStringLiteral("second"));
  EXPECT_EQ(waitForRecord(2), (QStringList{"front", "download\t" + atLimit.mid(6)}));
  // The sender itself refuses what the receiver would drop.
  EXPECT_FALSE(platform::sendInstanceRequest(socket, platform::kDownloadRequestCode, atLimit + QLatin1Char('a')));
}

// A message that claims more than a request may hold, or whose text lacks its
// end, is dropped, and the instance goes on taking good ones.
TEST_F(SingleInstanceTest, MalformedMessagesAreDropped) {
  QProcess* first = start({});
  firstStarted(first);

  auto sendRaw = [&](const QByteArray& bytes) {
    QLocalSocket raw;
    raw.connectToServer(socket);
    EXPECT_TRUE(raw.waitForConnected(5000));
    raw.write(bytes);
    raw.waitForBytesWritten(5000);
    raw.waitForReadyRead(3000);
    return raw.readAll();
  };
  QByteArray tooLong = platform::encodeInstanceRequest(platform::kDownloadRequestCode, QStringLiteral("vtl://x"));
  qToLittleEndian<qint32>(platform::kMaxForwardedBytes + 2, tooLong.data() + 4);
  tooLong += QByteArray(platform::kMaxForwardedBytes + 2, 'a');
  EXPECT_TRUE(sendRaw(tooLong).isEmpty());

  QByteArray negative = platform::encodeInstanceRequest(platform::kOpenAlbumRequestCode, QString());
  qToLittleEndian<qint32>(-5, negative.data() + 4);
  EXPECT_TRUE(sendRaw(negative).isEmpty());

  QByteArray unterminated = platform::encodeInstanceRequest(platform::kOpenAlbumRequestCode, "open//abc");
  unterminated[unterminated.size() - 1] = 'd';
  EXPECT_TRUE(sendRaw(unterminated).isEmpty());

  EXPECT_TRUE(platform::sendInstanceRequest(socket, platform::kOpenAlbumRequestCode, "open//ok.alb"));
  EXPECT_EQ(waitForRecord(2), (QStringList{"front", "open\tok.alb"}));
}

// A crashed instance leaves its socket (and its lock) behind: the next start
// takes them over instead of refusing to start or handing its request to
// nobody.
TEST_F(SingleInstanceTest, SocketOfACrashedInstanceIsTakenOver) {
  QProcess* crashed = start({});
  firstStarted(crashed);
  crashed->kill();
  ASSERT_TRUE(crashed->waitForFinished(5000));
  ASSERT_TRUE(QFileInfo::exists(socket)) << "the killed instance should leave its socket";

  QProcess* next = start({"open//after.alb"});
  EXPECT_EQ(firstStarted(next), QStringLiteral("first %1 after.alb").arg(int(platform::StartupAction::OpenAlbum)));
  EXPECT_EQ(runSecond({"vtl://again"}), QStringLiteral("second"));
  EXPECT_EQ(waitForRecord(2), (QStringList{"front", "download\tagain"}));
}

// Starts at the same moment: exactly one becomes the first instance.
TEST_F(SingleInstanceTest, SimultaneousStartsMakeOneFirst) {
  std::vector<QProcess*> started;
  for (int i = 0; i < 4; ++i) started.push_back(start({}));
  int firsts = 0;
  int seconds = 0;
  for (QProcess* p : started) {
    const QString line = firstLine(p);
    if (line.startsWith(QStringLiteral("first"))) ++firsts;
    if (line == QStringLiteral("second")) ++seconds;
  }
  EXPECT_EQ(firsts, 1);
  EXPECT_EQ(seconds, 3);
}

// The request carried on the wire: code, byte length with the terminating
// zero, the text in the code page.
TEST(InstanceRequestWire, Layout) {
  const QByteArray bytes = platform::encodeInstanceRequest(19, QStringLiteral("open//相册"));
  const QByteArray text = platform::toCodePage(QStringLiteral("open//相册"));
  ASSERT_EQ(bytes.size(), 8 + text.size() + 1);
  EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData()), 19);
  EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 4), text.size() + 1);
  EXPECT_EQ(bytes.mid(8, text.size()), text);
  EXPECT_EQ(bytes.back(), '\0');
  EXPECT_EQ(platform::encodeInstanceRequest(18, QString()).size(), 8);
}

}  // namespace
