#include "service/host_main.h"

#include "service/catalogue_store.h"
#include "service/host_database.h"
#include "service/host_server.h"
#include "service/host_settings.h"
#include "service/password_hash.h"
#include "service/user_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>

namespace vtl::service {
namespace {

constexpr char kSqliteFileName[] = "host.sqlite";

void say(const QString& text) {
  std::fprintf(stdout, "folimora-host: %s\n", text.toUtf8().constData());
  std::fflush(stdout);
}

int fail(const QString& text) {
  std::fprintf(stderr, "folimora-host: %s\n", text.toUtf8().constData());
  return 1;
}

// The password of --add-user: one line of standard input, its line end removed.
QString readPasswordLine() {
  std::string line;
  std::getline(std::cin, line);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return QString::fromUtf8(line);
}

}  // namespace

int HostMain(int argc, char** argv) {
  // SIGINT and SIGTERM are taken by a thread of their own (below): blocked
  // here, before any thread starts, so every thread inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  QCoreApplication app(argc, argv);
  QString error;
  const std::optional<HostCommand> command = ReadHostCommand(app.arguments(), error);
  if (!command) return fail(error + QStringLiteral("\n") + HostUsage());
  if (command->help) {
    std::fputs(HostUsage().toUtf8().constData(), stdout);
    return 0;
  }
  const HostSettings& settings = command->settings;
  if (!InitPasswordHashing()) return fail(QStringLiteral("cannot start the password hashing (libsodium)"));

  if (command->init && !QDir().mkpath(settings.dataFolder)) {
    return fail(QStringLiteral("cannot create the data folder ") + settings.dataFolder);
  }
  DatabaseAddress address;
  if (!ParseDatabaseAddress(settings.database, QDir(settings.dataFolder).filePath(QString::fromLatin1(kSqliteFileName)),
                            address, error)) {
    return fail(error);
  }
  HostDatabase database(address);
  if (!database.open(error)) {
    return fail(QStringLiteral("cannot open the database ") + DatabaseForDisplay(settings.database) +
                QStringLiteral(": ") + error +
                (command->init ? QString() : QStringLiteral(" (folimora-host --init creates it)")));
  }
  if (command->init) {
    say(QStringLiteral("data folder ") + settings.dataFolder + QStringLiteral(", database at schema version ") +
        QString::number(database.schemaVersion()));
    return 0;
  }

  UserStore users(database);
  if (!command->addUser.isEmpty()) {
    const QString& name = command->addUser;
    if (const QString reason = CheckUserName(name); !reason.isEmpty()) return fail(reason);
    const QString password = readPasswordLine();
    if (const QString reason = CheckPassword(password); !reason.isEmpty()) return fail(reason);
    switch (users.add(name, password)) {
      case AddUserResult::Added: say(QStringLiteral("user ") + name + QStringLiteral(" added")); return 0;
      case AddUserResult::NameTaken: return fail(QStringLiteral("the user ") + name + QStringLiteral(" exists"));
      case AddUserResult::StorageFailed: return fail(QStringLiteral("the user could not be stored"));
    }
  }

  CatalogueStore catalogue;
  if (!catalogue.load(settings.catalogue, error)) return fail(error);
  HashingSlots::setCount(std::max(2, static_cast<int>(std::thread::hardware_concurrency())));

  HostServer server(settings, users, catalogue, database);
  const int port = server.bind(error);
  if (port < 0) return fail(error);
  say(QStringLiteral("%1 products, %2 templates from %3")
          .arg(catalogue.products().size())
          .arg(catalogue.templateCount())
          .arg(settings.catalogue));
  say(QStringLiteral("database ") + DatabaseForDisplay(address.driver == QLatin1String("QSQLITE")
                                                          ? address.databaseName
                                                          : settings.database));
  // Tests and scripts wait for this line; the port is the one really bound.
  say(QStringLiteral("listening on http://%1:%2").arg(settings.listen).arg(port));

  std::atomic<bool> runEnded{false};
  std::thread signalWaiter([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    // A signal that comes before the server runs must still stop it: the
    // server ignores stop() until then.
    while (!runEnded.load() && !server.isRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server.stop();
  });
  const bool ran = server.run();
  runEnded = true;
  // Wake the waiter when the server ended by itself (the signal stays blocked).
  pthread_kill(signalWaiter.native_handle(), SIGTERM);
  signalWaiter.join();
  say(QStringLiteral("stopped"));
  return ran ? 0 : 1;
}

}  // namespace vtl::service
