// The host killed with SIGKILL in the middle of a burst of registrations, then
// started again, ROUNDS times on one SQLite database:
//   - the database opens (the host comes up again) and passes its integrity check;
//   - every stored user is whole: a name and an Argon2id hash that matches the
//     password the burst sent for that name;
//   - every registration the host answered with success is stored.
// Loopback only; bounded by ROUNDS (default 5) and a burst of at most 2 s each.
//   host_kill_check HOST_PROGRAM CATALOGUE_FOLDER [ROUNDS]
#include "host_start.h"

#include "service/password_hash.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <httplib.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

QString passwordOf(const QString& name) { return QStringLiteral("pw-") + name; }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: host_kill_check HOST_PROGRAM CATALOGUE_FOLDER [ROUNDS]\n");
    return 2;
  }
  const QString program = QString::fromLocal8Bit(argv[1]);
  const QString catalogue = QString::fromLocal8Bit(argv[2]);
  const int rounds = argc > 3 ? std::max(1, std::min(50, std::atoi(argv[3]))) : 5;
  if (!vtl::service::InitPasswordHashing()) return 1;

  QTemporaryDir dir;
  const QString data = dir.filePath(QStringLiteral("data"));
  if (!InitHostData(program, data)) return 1;
  const QStringList arguments{QStringLiteral("--data"), data, QStringLiteral("--port"), QStringLiteral("0"),
                              QStringLiteral("--catalogue"), catalogue};
  std::set<QString> acknowledged;
  std::mutex acknowledgedMutex;
  int sent = 0;
  for (int round = 0; round < rounds; ++round) {
    QProcess host;
    const int port = StartHost(host, program, arguments);
    if (port < 0) return 1;
    std::atomic<bool> stop{false};
    std::atomic<int> sentThisRound{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < 8; ++t) {
      clients.emplace_back([&, t] {
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(2, 0);
        client.set_read_timeout(5, 0);
        for (int i = 0; !stop.load(); ++i) {
          const QString name = QStringLiteral("r%1t%2n%3").arg(round).arg(t).arg(i);
          const std::string form = "name=" + name.toStdString() + "&password=" +
                                   QUrl::toPercentEncoding(passwordOf(name)).toStdString() + "&password2=" +
                                   QUrl::toPercentEncoding(passwordOf(name)).toStdString();
          ++sentThisRound;
          auto r = client.Post("/registe.aspx", form, "application/x-www-form-urlencoded");
          if (!r) break;  // the host is gone
          if (r->status == 200) {
            std::lock_guard lock(acknowledgedMutex);
            acknowledged.insert(name);
          }
        }
      });
    }
    // Kill at a random moment of the burst.
    QThread::msleep(200 + QRandomGenerator::global()->bounded(1800));
    host.kill();
    host.waitForFinished();
    stop = true;
    for (auto& c : clients) c.join();
    sent += sentThisRound;
  }

  // Started once more: the database opens and is migrated.
  QProcess host;
  if (StartHost(host, program, arguments) < 0) return 1;
  host.terminate();
  host.waitForFinished();

  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
  db.setDatabaseName(data + QStringLiteral("/host.sqlite"));
  if (!db.open()) {
    std::fprintf(stderr, "the database does not open\n");
    return 1;
  }
  int failures = 0;
  QSqlQuery integrity(db);
  if (!integrity.exec(QStringLiteral("PRAGMA integrity_check")) || !integrity.next() ||
      integrity.value(0).toString() != QLatin1String("ok")) {
    std::fprintf(stderr, "integrity check failed\n");
    ++failures;
  }
  std::set<QString> stored;
  QSqlQuery users(db);
  users.exec(QStringLiteral("SELECT name, password_hash FROM users"));
  while (users.next()) {
    const QString name = users.value(0).toString();
    const QByteArray hash = users.value(1).toString().toLatin1();
    stored.insert(name);
    if (!vtl::service::VerifyPassword(hash, passwordOf(name))) {
      std::fprintf(stderr, "user %s is not whole\n", name.toUtf8().constData());
      ++failures;
    }
  }
  for (const QString& name : acknowledged) {
    if (!stored.count(name)) {
      std::fprintf(stderr, "user %s was answered but is not stored\n", name.toUtf8().constData());
      ++failures;
    }
  }
  std::printf("kill check: %d rounds, %d registrations sent, %zu answered, %zu stored, %d faults\n", rounds,
              sent, acknowledged.size(), stored.size(), failures);
  return failures == 0 ? 0 : 1;
}
