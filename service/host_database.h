#pragma once
// The host's storage through Qt SQL: SQLite (a file in the data folder, WAL
// mode) by default, PostgreSQL as the option. One schema, brought up to date
// by numbered migrations when the host starts; the same SQL runs on both.
// Every thread of the server gets a connection of its own.
#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace vtl::service {

struct DatabaseAddress {
  QString driver;        // "QSQLITE" or "QPSQL"
  QString databaseName;  // file path (SQLite) or database name
  QString host;          // host name, or a socket folder starting with "/"
  int port = -1;
  QString user;
  QString password;
};

// Reads "sqlite:PATH", "sqlite://PATH", a bare path (SQLite), or
// "postgresql://USER[:PASSWORD]@HOST[:PORT]/DB[?host=SOCKETDIR]" (also
// "postgres://"). An empty address means SQLite at `defaultSqliteFile`.
// False, with `error`, for anything else.
bool ParseDatabaseAddress(const QString& text, const QString& defaultSqliteFile,
                          DatabaseAddress& address, QString& error);

class HostDatabase {
 public:
  explicit HostDatabase(DatabaseAddress address);
  ~HostDatabase();
  HostDatabase(const HostDatabase&) = delete;
  HostDatabase& operator=(const HostDatabase&) = delete;

  // Opens a first connection and applies the migrations that are missing.
  // False, with `error`, when the database cannot be opened or migrated.
  bool open(QString& error);

  // This thread's connection, opened on first use (an invalid one when the
  // database cannot be reached; queries on it then fail).
  QSqlDatabase connection();

  // The schema version the migrations bring the database to.
  static int latestSchemaVersion();
  // The schema version stored in the database (0 when none).
  int schemaVersion();

  const DatabaseAddress& address() const { return address_; }

 private:
  QSqlDatabase openConnection(const QString& name, QString& error);
  bool migrate(QSqlDatabase& db, QString& error);

  DatabaseAddress address_;
  QString prefix_;  // connection names of this instance
};

}  // namespace vtl::service
