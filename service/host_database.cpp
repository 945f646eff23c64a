#include "service/host_database.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

#include <atomic>
#include <map>
#include <mutex>

namespace vtl::service {
namespace {

// Migration n brings the schema from version n - 1 to n. Plain SQL that
// SQLite and PostgreSQL read alike; never edit one that has shipped, add one.
const char* const kMigrations[] = {
    // 1: users. The key is the name folded to lower case, so that two users
    // never differ by letter case only.
    "CREATE TABLE users ("
    " name_key VARCHAR(128) PRIMARY KEY,"
    " name VARCHAR(128) NOT NULL,"
    " password_hash VARCHAR(255) NOT NULL,"
    " created_at VARCHAR(32) NOT NULL)",
    // 2: upload tickets, uploads, carts, orders, prices and web sessions.
    // Secrets (tickets, sessions) are kept as SHA-256 digests only; times are
    // seconds since 1970 (UTC); money in cents. Files live in the data folder.
    "CREATE TABLE upload_tickets ("
    " ticket_hash CHAR(64) PRIMARY KEY,"
    " name_key VARCHAR(128) NOT NULL,"
    " expires_at BIGINT NOT NULL);"
    "CREATE TABLE uploads ("
    " id CHAR(32) PRIMARY KEY,"
    " name_key VARCHAR(128) NOT NULL,"
    " file_name VARCHAR(255) NOT NULL,"
    " size BIGINT NOT NULL,"
    " md5 CHAR(32) NOT NULL,"
    " stored BIGINT NOT NULL,"
    " state VARCHAR(16) NOT NULL,"
    " album_name VARCHAR(255) NOT NULL DEFAULT '',"
    " product_id VARCHAR(32) NOT NULL DEFAULT '',"
    " size_class INTEGER NOT NULL DEFAULT -1,"
    " spreads INTEGER NOT NULL DEFAULT 0,"
    " updated_at BIGINT NOT NULL);"
    "CREATE UNIQUE INDEX uploads_content ON uploads (name_key, md5, size);"
    "CREATE TABLE cart_entries ("
    " id CHAR(32) PRIMARY KEY,"
    " name_key VARCHAR(128) NOT NULL,"
    " upload_id CHAR(32) NOT NULL UNIQUE,"
    " added_at BIGINT NOT NULL);"
    "CREATE TABLE orders ("
    " id CHAR(32) PRIMARY KEY,"
    " name_key VARCHAR(128) NOT NULL,"
    " status VARCHAR(32) NOT NULL,"
    " total_cents BIGINT NOT NULL,"
    " created_at BIGINT NOT NULL);"
    "CREATE TABLE order_items ("
    " order_id CHAR(32) NOT NULL,"
    " upload_id CHAR(32) NOT NULL,"
    " album_name VARCHAR(255) NOT NULL,"
    " size_class INTEGER NOT NULL,"
    " pages INTEGER NOT NULL,"
    " price_cents BIGINT NOT NULL,"
    " PRIMARY KEY (order_id, upload_id));"
    "CREATE TABLE prices ("
    " size_class INTEGER NOT NULL,"
    " pages INTEGER NOT NULL,"
    " price_cents BIGINT NOT NULL,"
    " PRIMARY KEY (size_class, pages));"
    "CREATE TABLE web_sessions ("
    " session_hash CHAR(64) PRIMARY KEY,"
    " name_key VARCHAR(128) NOT NULL,"
    " form_token CHAR(64) NOT NULL,"
    " expires_at BIGINT NOT NULL)",
};

// Connections of this thread, by database instance; closed when the thread ends.
struct ThreadConnections {
  std::map<QString, QString> names;  // instance prefix -> connection name
  ~ThreadConnections() {
    for (const auto& [prefix, name] : names) {
      { QSqlDatabase::database(name, false).close(); }
      QSqlDatabase::removeDatabase(name);
    }
  }
};
thread_local ThreadConnections threadConnections;
std::atomic<int> connectionCounter{0};

}  // namespace

bool ParseDatabaseAddress(const QString& text, const QString& defaultSqliteFile,
                          DatabaseAddress& address, QString& error) {
  DatabaseAddress a;
  if (text.isEmpty()) {
    a.driver = QStringLiteral("QSQLITE");
    a.databaseName = defaultSqliteFile;
  } else if (text.startsWith(QStringLiteral("postgresql://")) || text.startsWith(QStringLiteral("postgres://"))) {
    const QUrl url(text, QUrl::StrictMode);
    const QString name = url.path().mid(1);
    if (!url.isValid() || name.isEmpty() || name.contains(QLatin1Char('/'))) {
      error = QStringLiteral("the PostgreSQL address needs the form postgresql://USER@HOST[:PORT]/DB");
      return false;
    }
    a.driver = QStringLiteral("QPSQL");
    a.databaseName = name;
    a.user = url.userName();
    a.password = url.password();
    a.host = url.host();
    a.port = url.port(-1);
    const QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("host"))) {
      a.host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    }
  } else {
    QString path = text;
    if (path.startsWith(QStringLiteral("sqlite://"))) {
      path = path.mid(9);
    } else if (path.startsWith(QStringLiteral("sqlite:"))) {
      path = path.mid(7);
    } else if (path.contains(QStringLiteral("://"))) {
      error = QStringLiteral("unknown database kind (sqlite: or postgresql:// are known)");
      return false;
    }
    if (path.isEmpty()) {
      error = QStringLiteral("the SQLite address names no file");
      return false;
    }
    a.driver = QStringLiteral("QSQLITE");
    a.databaseName = path;
  }
  if (!QSqlDatabase::isDriverAvailable(a.driver)) {
    error = QStringLiteral("the Qt SQL driver ") + a.driver +
            QStringLiteral(" is not installed (Debian: libqt6sql6-sqlite / libqt6sql6-psql)");
    return false;
  }
  address = a;
  return true;
}

HostDatabase::HostDatabase(DatabaseAddress address)
    : address_(std::move(address)),
      prefix_(QStringLiteral("folimora-host-") + QString::number(connectionCounter.fetch_add(1)) +
              QLatin1Char('-')) {}

HostDatabase::~HostDatabase() = default;

int HostDatabase::latestSchemaVersion() { return static_cast<int>(std::size(kMigrations)); }

QSqlDatabase HostDatabase::openConnection(const QString& name, QString& error) {
  QSqlDatabase db = QSqlDatabase::addDatabase(address_.driver, name);
  db.setDatabaseName(address_.databaseName);
  if (address_.driver == QLatin1String("QSQLITE")) {
    // Writers of other threads wait for each other instead of failing at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
  } else {
    if (!address_.host.isEmpty()) db.setHostName(address_.host);
    if (address_.port > 0) db.setPort(address_.port);
    if (!address_.user.isEmpty()) db.setUserName(address_.user);
    if (!address_.password.isEmpty()) db.setPassword(address_.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
  }
  if (!db.open()) {
    error = db.lastError().text();
    return db;
  }
  if (address_.driver == QLatin1String("QSQLITE")) {
    QSqlQuery pragma(db);
    // WAL: readers never wait for a writer. FULL: a registration that was
    // answered survives a power cut, not only a killed process.
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
  }
  return db;
}

QSqlDatabase HostDatabase::connection() {
  auto& names = threadConnections.names;
  const auto it = names.find(prefix_);
  if (it != names.end()) {
    QSqlDatabase db = QSqlDatabase::database(it->second, false);
    if (db.isOpen()) return db;
    if (db.open()) return db;
    return db;
  }
  const QString name = prefix_ + QUuid::createUuid().toString(QUuid::WithoutBraces);
  names.emplace(prefix_, name);
  QString error;
  return openConnection(name, error);
}

bool HostDatabase::open(QString& error) {
  if (address_.driver == QLatin1String("QSQLITE")) {
    const QFileInfo file(address_.databaseName);
    if (!file.absoluteDir().exists()) {
      error = QStringLiteral("the database folder does not exist: ") + file.absolutePath();
      return false;
    }
  }
  const auto it = threadConnections.names.find(prefix_);
  QSqlDatabase db;
  if (it == threadConnections.names.end()) {
    const QString name = prefix_ + QUuid::createUuid().toString(QUuid::WithoutBraces);
    threadConnections.names.emplace(prefix_, name);
    db = openConnection(name, error);
  } else {
    db = QSqlDatabase::database(it->second, true);
  }
  if (!db.isOpen()) {
    if (error.isEmpty()) error = db.lastError().text();
    return false;
  }
  return migrate(db, error);
}

int HostDatabase::schemaVersion() {
  QSqlDatabase db = connection();
  QSqlQuery query(db);
  if (!query.exec(QStringLiteral("SELECT version FROM schema_version")) || !query.next()) return 0;
  return query.value(0).toInt();
}

bool HostDatabase::migrate(QSqlDatabase& db, QString& error) {
  QSqlQuery query(db);
  if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"))) {
    error = query.lastError().text();
    return false;
  }
  int version = 0;
  if (query.exec(QStringLiteral("SELECT version FROM schema_version")) && query.next()) {
    version = query.value(0).toInt();
  } else if (!query.exec(QStringLiteral("INSERT INTO schema_version (version) VALUES (0)"))) {
    error = query.lastError().text();
    return false;
  }
  if (version > latestSchemaVersion()) {
    error = QStringLiteral("the database has schema version ") + QString::number(version) +
            QStringLiteral(", newer than this host knows (") + QString::number(latestSchemaVersion()) +
            QStringLiteral(")");
    return false;
  }
  // Each step in a transaction of its own, with its version: a step that
  // fails leaves the database at the version before it.
  for (int next = version + 1; next <= latestSchemaVersion(); ++next) {
    if (!db.transaction()) {
      error = db.lastError().text();
      return false;
    }
    QSqlQuery step(db);
    QSqlQuery bump(db);
    bump.prepare(QStringLiteral("UPDATE schema_version SET version = ?"));
    bump.addBindValue(next);
    // A step may hold several statements, separated by ";" (the drivers run
    // one statement per call; no statement here has a ";" inside).
    bool applied = true;
    for (const QString& statement : QString::fromLatin1(kMigrations[next - 1]).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      if (!step.exec(statement)) {
        applied = false;
        break;
      }
    }
    if (!applied || !bump.exec()) {
      error = QStringLiteral("migration ") + QString::number(next) + QStringLiteral(" failed: ") +
              (step.lastError().isValid() ? step.lastError().text() : bump.lastError().text());
      db.rollback();
      return false;
    }
    if (!db.commit()) {
      error = db.lastError().text();
      return false;
    }
  }
  return true;
}

}  // namespace vtl::service
