// The upload client, `Sender` and the cart request against the real host on
// a loopback port (SQLite, and PostgreSQL when a cluster is given): the login
// gives the ticket, the file arrives whole, a host killed mid-file is waited
// for, a cancelled upload goes on where it stopped.
#include "host_fixture.h"
#include "upload_client.h"

#include "online/cart_request.h"
#include "online/login.h"
#include "online/post_to_host.h"
#include "online/upload_transfer.h"
#include "platform/single_instance.h"
#include "platform/startup_command.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vtl::test {
namespace {

// The host is started with this chunk size. The resume test allows the second run to begin up to
// one chunk before the point where the first run was cancelled.
constexpr int kChunk = 64 * 1024;

// A port nobody listens on now, kept over the host's restarts.
int freePort() {
  // Port 0 lets the system choose a free port. The probe closes on return, so the host can bind
  // that number on every start and root() stays the same address.
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
  return probe.serverPort();
}

class UploadHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The whole fixture is skipped when HostStorage gives a reason not to run.
    if (!storage.skipReason().isEmpty()) GTEST_SKIP() << storage.skipReason().toStdString();
    port = freePort();
    ASSERT_GT(port, 0);
    ASSERT_TRUE(startHost()) << host.output().toStdString();
    // Short post timeouts keep a dead host from stalling a test. The login is global state that
    // logIn fills, so it is cleared before and after each test.
    online::setPostTimeouts(5000, 20000);
    online::ClearLogin();
  }
  void TearDown() override { online::ClearLogin(); }

  // Called by SetUp and again after a kill, always with the same port and chunk setting, so the
  // client can reconnect to the same address.
  bool startHost() {
    return host.start({QStringLiteral("--port"), QString::number(port), QStringLiteral("--set"),
                       QStringLiteral("upload-chunk-bytes=%1").arg(kChunk)});
  }
  QString root() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }

  // Registers a user and logs in as the program does; the login's ticket.
  QString logIn(QString* name = nullptr) {
    const QString n = UniqueName(QStringLiteral("sender"));
    if (name) *name = n;
    auto http = host.client();
    // Registration goes to the host directly. ValidateLogin then performs the program's own login,
    // which stores the ticket returned here. A failed registration or login gives an empty ticket.
    auto r = http->Post("/registe.aspx", FormBody(n, QStringLiteral("password1"), QStringLiteral("password1")),
                        "application/x-www-form-urlencoded");
    if (!r || r->status != 200) return {};
    if (!online::ValidateLogin(root(), n, QStringLiteral("password1"))) return {};
    return online::LoginUploadTicket();
  }

  online::UploadRequest request(const QString& ticket, const QString& path) const {
    online::UploadRequest r;
    r.host = root();
    r.ticket = ticket;
    r.path = path;
    // Short pauses and a 30 second give-up span let RunUpload wait out a host restart within the
    // test's deadline.
    r.retry.firstPauseMs = 100;
    r.retry.longestPauseMs = 500;
    r.retry.giveUpAfterMs = 30000;
    return r;
  }

  // The bytes of every upload the host keeps as finished.
  QList<QByteArray> keptUploads() const {
    QList<QByteArray> out;
    // Looks only for *.albm files under uploads, at any depth; the cancel test expects none before
    // the resumed run.
    QDirIterator it(storage.dataFolder() + QStringLiteral("/uploads"), {QStringLiteral("*.albm")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      if (f.open(QIODevice::ReadOnly)) out.append(f.readAll());
    }
    return out;
  }

  TestFolder folder;
  HostStorage storage;
  HostProcess host{storage};
  int port = 0;
};

// A full upload is followed by a second run of the same file, which reports the same uploadId
// while the host still keeps exactly one copy. The outcome's md5 then goes into the book, so the
// cart package names the uploaded file. An accepted package is answered with a 303 to /cart.aspx.
TEST_F(UploadHostTest, TheLoginsTicketCarriesAnUploadAndItsCartPackageIntoTheCart) {
  QString name;
  const QString ticket = logIn(&name);
  ASSERT_TRUE(online::IsUploadTicket(ticket));
  UploadBook book(name, QStringLiteral("海边的夏天"), 1, 12, 30000);
  const QByteArray file = UploadFile(book);
  const QString path = folder.write(QStringLiteral("album/Upload/海边的夏天"), file);

  const online::UploadOutcome outcome = online::RunUpload(request(ticket, path), nullptr);
  ASSERT_EQ(outcome.result, online::UploadOutcome::Result::Done) << outcome.error.toStdString();
  EXPECT_EQ(outcome.md5, Md5Hex(file));
  EXPECT_EQ(keptUploads(), QList<QByteArray>{file});

  // Run again: the host already holds it, nothing is sent twice.
  const online::UploadOutcome again = online::RunUpload(request(ticket, path), nullptr);
  ASSERT_EQ(again.result, online::UploadOutcome::Result::Done) << again.error.toStdString();
  EXPECT_EQ(again.uploadId, outcome.uploadId);

  book.md5 = outcome.md5;
  const online::CartAnswer cart =
      online::PostCartPackage(root(), ticket, CartPackage(book, TestJpeg(qRgb(20, 90, 200))));
  EXPECT_TRUE(cart.accepted()) << cart.status << " " << cart.text.toStdString();
  EXPECT_EQ(cart.status, 303);
  EXPECT_EQ(cart.location, root() + QStringLiteral("/cart.aspx"));

  // Without the ticket the cart takes nothing.
  const online::CartAnswer refused =
      online::PostCartPackage(root(), QString(64, QLatin1Char('0')), CartPackage(book, TestJpeg(qRgb(20, 90, 200))));
  // reached is true because the host did answer; a ticket it never issued is refused with 401.
  EXPECT_TRUE(refused.reached);
  EXPECT_FALSE(refused.accepted());
  EXPECT_EQ(refused.status, 401);
}

TEST_F(UploadHostTest, AHostKilledMidFileAndStartedAgainIsWaitedForAndTheUploadCompletes) {
  QString name;
  const QString ticket = logIn(&name);
  ASSERT_FALSE(ticket.isEmpty());
  const QByteArray file = UploadFile(UploadBook(name, QStringLiteral("kill"), 1, 40, 100000));
  const QString path = folder.write(QStringLiteral("album/Upload/kill"), file);

  // The upload runs on its own thread so this thread can watch its progress and kill the host.
  // sent is atomic because the progress callback writes it from the upload thread.
  std::atomic<qint64> sent{0};
  online::UploadOutcome outcome;
  std::thread client([&] {
    outcome = online::RunUpload(request(ticket, path), nullptr, [&](const online::UploadProgress& p) {
      if (p.phase == online::UploadProgress::Phase::Sending) sent = p.done;
    });
  });
  // Waits until about a third of the file has been sent, or 60 seconds have passed, then kills the
  // host. It restarts the host 700 ms later on the same port, and RunUpload's retries must span
  // that gap.
  const QDeadlineTimer deadline(60000);
  while (sent < file.size() / 3 && !deadline.hasExpired()) QThread::msleep(2);
  host.kill();
  QThread::msleep(700);
  const bool restarted = startHost();
  // The join comes before any assert, so the upload thread always ends, either done or given up
  // after giveUpAfterMs.
  client.join();
  ASSERT_TRUE(restarted) << host.output().toStdString();
  ASSERT_EQ(outcome.result, online::UploadOutcome::Result::Done) << outcome.error.toStdString();
  // At least one retry shows the kill was noticed, and the kept file must match the original byte
  // for byte.
  EXPECT_GE(outcome.retries, 1);
  EXPECT_EQ(outcome.md5, Md5Hex(file));
  EXPECT_EQ(keptUploads(), QList<QByteArray>{file});
}

TEST_F(UploadHostTest, ACancelledUploadGoesOnWhereTheHostStoppedOnTheNextRun) {
  QString name;
  const QString ticket = logIn(&name);
  ASSERT_FALSE(ticket.isEmpty());
  const QByteArray file = UploadFile(UploadBook(name, QStringLiteral("cancel"), 1, 20, 50000));
  const QString path = folder.write(QStringLiteral("album/Upload/cancel"), file);

  std::atomic<bool> cancel{false};
  // Here RunUpload runs on this thread. Its own progress callback raises the cancel flag once more
  // than half the file is sent, and the result is Cancelled with nothing kept yet.
  const online::UploadOutcome first = online::RunUpload(request(ticket, path), &cancel, [&](const online::UploadProgress& p) {
    if (p.phase == online::UploadProgress::Phase::Sending && p.done > file.size() / 2) cancel = true;
  });
  ASSERT_EQ(first.result, online::UploadOutcome::Result::Cancelled);
  EXPECT_TRUE(keptUploads().isEmpty());

  qint64 firstSent = -1;
  // Records the first Sending position of the second run to show where it resumed.
  const online::UploadOutcome second = online::RunUpload(request(ticket, path), nullptr, [&](const online::UploadProgress& p) {
    if (p.phase == online::UploadProgress::Phase::Sending && firstSent < 0) firstSent = p.done;
  });
  ASSERT_EQ(second.result, online::UploadOutcome::Result::Done) << second.error.toStdString();
  EXPECT_TRUE(second.resumed);
  EXPECT_EQ(second.uploadId, first.uploadId);
  EXPECT_GT(firstSent, file.size() / 2 - kChunk);  // began where the host stood
  EXPECT_EQ(keptUploads(), QList<QByteArray>{file});
}

TEST_F(UploadHostTest, SenderUploadsWithTheTicketFromItsEnvironmentAndHandsTheFileBackWithCode17) {
  QString name;
  const QString ticket = logIn(&name);
  ASSERT_FALSE(ticket.isEmpty());
  const QByteArray file = UploadFile(UploadBook(name, QStringLiteral("相册 一"), 1, 6, 20000));
  const QString path = folder.write(QStringLiteral("my albums/Upload/相册 一"), file);

  // The running program, listening where Sender looks for it.
  const QString runtime = folder.path(QStringLiteral("runtime"));
  ASSERT_TRUE(QDir().mkpath(runtime));
  QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
  platform::SingleInstance program(platform::defaultInstanceSocketPath());
  ASSERT_EQ(program.claim(), platform::SingleInstance::Role::First);
  QList<QPair<int, QString>> requests;
  QObject::connect(&program, &platform::SingleInstance::requestReceived,
                   [&](int code, const QString& text) { requests.append({code, text}); });

  QProcess sender;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Sender takes the ticket and the host address from its environment, and the offscreen platform
  // lets it run without a display.
  env.insert(QStringLiteral("FOLIMORA_UPLOAD_TICKET"), ticket);
  env.insert(QStringLiteral("VTL_SERVICE_HOST"), root());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  sender.setProcessEnvironment(env);
  // The command line as the program's job starts it: path and user, unquoted,
  // in pieces where they hold blanks.
  sender.start(QStringLiteral(SENDER_PROGRAM), (path + QLatin1Char('*') + name).split(QLatin1Char(' ')));
  ASSERT_TRUE(sender.waitForStarted(10000));
  const QDeadlineTimer deadline(60000);
  // Events are processed while waiting so that SingleInstance can deliver Sender's request to the
  // lambda before the counts are checked.
  while (sender.state() != QProcess::NotRunning && !deadline.hasExpired()) {
    QCoreApplication::processEvents();
    sender.waitForFinished(20);
  }
  QCoreApplication::processEvents();
  ASSERT_EQ(sender.state(), QProcess::NotRunning) << "Sender did not end";
  EXPECT_EQ(sender.exitCode(), 0) << sender.readAllStandardError().toStdString();
  ASSERT_EQ(requests.size(), 1);
  // Exactly one request arrives, carrying kUploadDoneCode and the path joined back whole with its
  // blank, even though it was passed in pieces.
  EXPECT_EQ(requests.front().first, platform::kUploadDoneCode);
  EXPECT_EQ(requests.front().second, path);
  EXPECT_EQ(keptUploads(), QList<QByteArray>{file});
  qunsetenv("XDG_RUNTIME_DIR");
}

// --help exits 0 and names the ticket variable in its output. An argument with no star separating
// path and user sends nothing, exits 2 and prints the usage text.
TEST(SenderProgramTest, HelpAndAMalformedCommandLineSendNothing) {
  QProcess help;
  help.start(QStringLiteral(SENDER_PROGRAM), {QStringLiteral("--help")});
  ASSERT_TRUE(help.waitForFinished(20000));
  EXPECT_EQ(help.exitCode(), 0);
  EXPECT_TRUE(help.readAllStandardOutput().contains("FOLIMORA_UPLOAD_TICKET"));

  QProcess malformed;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  malformed.setProcessEnvironment(env);
  malformed.start(QStringLiteral(SENDER_PROGRAM), {QStringLiteral("/no/star/here")});
  ASSERT_TRUE(malformed.waitForFinished(20000));
  EXPECT_EQ(malformed.exitCode(), 2);
  EXPECT_TRUE(malformed.readAllStandardError().contains("Usage: Sender"));
}

}  // namespace
}  // namespace vtl::test
