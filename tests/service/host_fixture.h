#pragma once
// The real folimora-host program on a free loopback port, with a database of
// its own: a SQLite file in a temporary folder, or, when the test runs for
// PostgreSQL (FOLIMORA_TEST_BACKEND=postgresql), a fresh database made in the
// cluster that FOLIMORA_TEST_POSTGRES_URL names (scripts/test starts one).
#include "support/test_folder.h"

#include <QByteArray>
#include <QProcess>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <httplib.h>

#include <memory>
#include <optional>

namespace vtl::test {

// The application folder the build lays out (its catalogue is served).
QString BuiltAppFolder();

// Where the host keeps its data for one test.
class HostStorage {
 public:
  // Skips the test (the caller checks skipReason) when PostgreSQL is asked
  // for and no cluster is given.
  HostStorage();
  ~HostStorage();
  QString skipReason() const { return skipReason_; }
  bool isPostgres() const { return postgres_; }
  QString dataFolder() const { return folder_.path(QStringLiteral("data")); }
  // The --database value ("" for the SQLite default in the data folder).
  QString databaseArgument() const { return databaseUrl_; }
  // A connection of the test's own, for looking at what the host stored.
  QSqlDatabase open();

 private:
  TestFolder folder_;
  bool postgres_ = false;
  QString skipReason_;
  QString databaseUrl_;
  QString databaseName_;
  QString maintenanceUrl_;
  QString connectionName_;
};

class HostProcess {
 public:
  explicit HostProcess(HostStorage& storage) : storage_(storage) {}
  ~HostProcess();

  // Runs --init, then starts the host with `extraArguments`; waits for its
  // "listening" line. False (and `output` kept) when it did not come up.
  bool start(const QStringList& extraArguments = {}, const QStringList& environment = {});
  // Runs the program once with `arguments` (the storage's added) and
  // `standardInput`; its exit code, or -1 when it did not finish.
  int runOnce(const QStringList& arguments, const QByteArray& standardInput = {});
  void stop();
  void kill();
  qint64 pid() const { return process_ ? process_->processId() : 0; }

  int port() const { return port_; }
  QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
  std::unique_ptr<httplib::Client> client() const;
  QString output() const { return output_; }

 private:
  QStringList storageArguments() const;

  HostStorage& storage_;
  std::unique_ptr<QProcess> process_;
  int port_ = 0;
  QString output_;
};

// A form body "name=...&password=...&password2=..." with every value encoded.
std::string FormBody(const QString& name, const QString& password, const QString& repeated);

// POSTs the login request exactly as the desktop program sends it.
httplib::Result PostLogin(httplib::Client& client, const QByteArray& body);

// A name no earlier test used (the PostgreSQL tests share a cluster).
QString UniqueName(const QString& stem);

}  // namespace vtl::test
