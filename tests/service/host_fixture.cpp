/*
 * Starts the host program as a child process for one test and gives it storage of its own.
 * HostStorage picks SQLite in a temporary folder, or a newly created PostgreSQL database when the
 * environment asks for it, and drops that database again on destruction. HostProcess builds its
 * command line from the storage, runs "--init" once, then starts the long-running host on port 0
 * and reads the real port from the host's "listening on" line. client() and baseUrl() depend on
 * that port, so they are only meaningful after start succeeds. Each run's output is collected in
 * output_ for failure messages.
 */
#include "host_fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>

namespace vtl::test {
namespace {

// As the desktop program writes it: 27 "-", then "--9876543210123".
const std::string kLoginContentType =
    "multipart/form-data, boundary=" + std::string(29, '-') + "9876543210123";

QSqlDatabase connect(const QString& url, const QString& connectionName) {
  const QUrl u(url);
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
  db.setDatabaseName(u.path().mid(1));
  const QUrlQuery query(u);
  db.setHostName(query.hasQueryItem(QStringLiteral("host")) ? query.queryItemValue(QStringLiteral("host"))
                                                           : u.host());
  if (u.port() > 0) db.setPort(u.port());
  if (!u.userName().isEmpty()) db.setUserName(u.userName());
  if (!u.password().isEmpty()) db.setPassword(u.password());
  db.open();
  return db;
}

// Shared by every UniqueName call in the process, so two calls in one run never get the same
// middle number.
std::atomic<int> counter{0};

}  // namespace

QString BuiltAppFolder() { return QStringLiteral(VTL_BUILT_APP_FOLDER); }

// Builds stem + (pid mod 100000) + "_" + counter + "_" + random number below 100000, for example
// "ann4242_0_17". The pid and the random part keep separate test processes apart on a shared
// cluster, and the counter keeps calls within one process apart.
QString UniqueName(const QString& stem) {
  return stem + QString::number(QCoreApplication::applicationPid() % 100000) + QLatin1Char('_') +
         QString::number(counter.fetch_add(1)) + QLatin1Char('_') +
         QString::number(QRandomGenerator::global()->bounded(100000));
}

HostStorage::HostStorage() {
  // Any other value, or no value at all, means SQLite. connectionName_ is set in both cases
  // because open() and the destructor use it.
  postgres_ = qEnvironmentVariable("FOLIMORA_TEST_BACKEND") == QLatin1String("postgresql");
  connectionName_ = UniqueName(QStringLiteral("test-"));
  if (!postgres_) return;
  maintenanceUrl_ = qEnvironmentVariable("FOLIMORA_TEST_POSTGRES_URL");
  // An empty URL does not fail the run: skipReason_ makes the fixtures skip instead.
  if (maintenanceUrl_.isEmpty()) {
    skipReason_ = QStringLiteral("no PostgreSQL cluster (scripts/test starts one and sets FOLIMORA_TEST_POSTGRES_URL)");
    return;
  }
  databaseName_ = UniqueName(QStringLiteral("folimora_test_"));
  {
    // The admin handle lives only inside this block, so no copy of it exists when removeDatabase
    // runs after the block; Qt wants connections unused when they are removed.
    QSqlDatabase admin = connect(maintenanceUrl_, connectionName_ + QStringLiteral("-admin"));
    if (!admin.isOpen()) {
      skipReason_ = QStringLiteral("cannot reach the PostgreSQL cluster: ") + admin.lastError().text();
    } else {
      QSqlQuery create(admin);
      // The name is made here from letters, digits and "_": no quoting needed.
      if (!create.exec(QStringLiteral("CREATE DATABASE ") + databaseName_)) {
        skipReason_ = QStringLiteral("cannot create a database: ") + create.lastError().text();
      }
    }
  }
  QSqlDatabase::removeDatabase(connectionName_ + QStringLiteral("-admin"));
  // The test database URL is the maintenance URL with only its path changed, so it keeps the same
  // host, port and credentials. It is set even when CREATE failed, but skipReason_ then stops the
  // tests.
  QUrl url(maintenanceUrl_);
  url.setPath(QLatin1Char('/') + databaseName_);
  databaseUrl_ = url.toString();
}

// Closes this object's own connection inside a scope before removing it. It drops the database
// only when this object created it: PostgreSQL, a name was made, and no skip reason was recorded.
// WITH (FORCE) lets the drop go ahead even if sessions are still attached.
HostStorage::~HostStorage() {
  if (QSqlDatabase::contains(connectionName_)) {
    { QSqlDatabase::database(connectionName_, false).close(); }
    QSqlDatabase::removeDatabase(connectionName_);
  }
  if (!postgres_ || databaseName_.isEmpty() || !skipReason_.isEmpty()) return;
  {
    QSqlDatabase admin = connect(maintenanceUrl_, connectionName_ + QStringLiteral("-drop"));
    QSqlQuery drop(admin);
    drop.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + databaseName_ + QStringLiteral(" WITH (FORCE)"));
  }
  QSqlDatabase::removeDatabase(connectionName_ + QStringLiteral("-drop"));
}

// Returns the connection already registered under connectionName_ if there is one. Otherwise it
// connects to the test's PostgreSQL database, or opens host.sqlite in the data folder where the
// host keeps its SQLite default.
QSqlDatabase HostStorage::open() {
  if (QSqlDatabase::contains(connectionName_)) return QSqlDatabase::database(connectionName_);
  if (postgres_) return connect(databaseUrl_, connectionName_);
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
  db.setDatabaseName(dataFolder() + QStringLiteral("/host.sqlite"));
  db.open();
  return db;
}

HostProcess::~HostProcess() { stop(); }

// "--data <folder>" is always passed. "--database <url>" is added only for PostgreSQL, because
// databaseUrl_ stays empty for SQLite.
QStringList HostProcess::storageArguments() const {
  QStringList args{QStringLiteral("--data"), storage_.dataFolder()};
  if (!storage_.databaseArgument().isEmpty()) args << QStringLiteral("--database") << storage_.databaseArgument();
  return args;
}

// Closing the write channel after writing standardInput ends the child's input, so a program
// reading until end of input stops waiting. Starting may take 10 s and finishing 30 s. On a
// timeout the process is killed and -1 is returned without collecting its output; a crash also
// gives -1.
int HostProcess::runOnce(const QStringList& arguments, const QByteArray& standardInput) {
  QProcess process;
  process.setProgram(QStringLiteral(FOLIMORA_HOST_PROGRAM));
  process.setArguments(storageArguments() + arguments);
  process.start();
  if (!process.waitForStarted(10000)) return -1;
  process.write(standardInput);
  process.closeWriteChannel();
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished();
    return -1;
  }
  output_ += QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// "--init" must exit with 0 before the server starts. "--port 0" lets the system choose a free
// port, which is read back from the output. Each environment entry is split at its first '=', so
// values may contain '='.
bool HostProcess::start(const QStringList& extraArguments, const QStringList& environment) {
  if (runOnce({QStringLiteral("--init")}) != 0) return false;
  process_ = std::make_unique<QProcess>();
  process_->setProgram(QStringLiteral(FOLIMORA_HOST_PROGRAM));
  process_->setArguments(storageArguments() +
                         QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1"),
                                     QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--catalogue"),
                                     BuiltAppFolder()} +
                         extraArguments);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const QString& entry : environment) {
    const qsizetype equals = entry.indexOf(QLatin1Char('='));
    env.insert(entry.left(equals), entry.mid(equals + 1));
  }
  process_->setProcessEnvironment(env);
  // Merging stdout and stderr means the "listening" line is found whichever stream the host writes
  // it to.
  process_->setProcessChannelMode(QProcess::MergedChannels);
  process_->start();
  if (!process_->waitForStarted(10000)) return false;
  static const QRegularExpression listening(QStringLiteral("listening on http://[^:]+:(\\d+)"));
  const QDeadlineTimer deadline(30000);
  QString thisStart;  // an earlier start's line must not count
  while (!deadline.hasExpired()) {
    // Stops early only when no data came within 200 ms and the process is no longer running.
    // Otherwise it keeps reading until the 30 s deadline.
    if (!process_->waitForReadyRead(200) && process_->state() != QProcess::Running) break;
    const QString read = QString::fromUtf8(process_->readAll());
    output_ += read;
    thisStart += read;
    // Matching the text gathered so far, rather than the latest read, finds a line split across
    // two reads.
    const QRegularExpressionMatch match = listening.match(thisStart);
    if (match.hasMatch()) {
      port_ = match.captured(1).toInt();
      return true;
    }
  }
  return false;
}

// Asks the host to terminate and kills it if it has not exited after 10 s. It then keeps whatever
// output is left and resets process_, so calling stop twice does nothing and a later start makes a
// new process.
void HostProcess::stop() {
  if (!process_) return;
  if (process_->state() != QProcess::NotRunning) {
    process_->terminate();
    if (!process_->waitForFinished(10000)) {
      process_->kill();
      process_->waitForFinished();
    }
  }
  output_ += QString::fromUtf8(process_->readAll());
  process_.reset();
}

// Unlike stop(), there is no graceful shutdown and no remaining output is read.
void HostProcess::kill() {
  if (!process_) return;
  process_->kill();
  process_->waitForFinished();
  process_.reset();
}

// Each call makes a new client on the current port, with a 5 s connect timeout and a 30 s read
// timeout. Before start, port_ is 0.
std::unique_ptr<httplib::Client> HostProcess::client() const {
  auto c = std::make_unique<httplib::Client>("127.0.0.1", port_);
  c->set_connection_timeout(5, 0);
  c->set_read_timeout(30, 0);
  return c;
}

// Percent-encodes each value, so separators in passwords survive: "a&p=b" becomes "a%26p%3Db".
std::string FormBody(const QString& name, const QString& password, const QString& repeated) {
  auto enc = [](const QString& v) { return QUrl::toPercentEncoding(v).toStdString(); };
  return "name=" + enc(name) + "&password=" + enc(password) + "&password2=" + enc(repeated);
}

// Sends the body bytes unchanged under the multipart content type and fixed User-Agent; no
// multipart parts are built around them.
httplib::Result PostLogin(httplib::Client& client, const QByteArray& body) {
  httplib::Headers headers{{"User-Agent", "Client for Album Upload"}};
  return client.Post("/validate.aspx", headers, body.constData(), static_cast<size_t>(body.size()),
                     kLoginContentType);
}

}  // namespace vtl::test
