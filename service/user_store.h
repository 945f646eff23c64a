#pragma once
// Users of the service: registration and the login check. Names are checked
// here (see CheckUserName); passwords only ever reach the database as hashes.
#include "service/host_database.h"

#include <QByteArray>
#include <QString>

namespace vtl::service {

enum class AddUserResult { Added, NameTaken, StorageFailed };

// The key a user is stored and owned by: the name folded to lower case, so
// that "Ann" and "ann" are one user (logins accept either).
QString UserNameKey(const QString& name);

// The rules of a user name: 2 to 32 characters; letters (Chinese included),
// digits, "_", "-", "." and "@"; nothing else (no blanks, no "&" or "=", which
// the login request uses as separators). An empty text when `name` follows
// them, otherwise the reason, in the interface language.
QString CheckUserName(const QString& name);

// The rules of a password: 6 to 64 characters, no control characters, no
// blank at either end (the login window removes those before sending).
QString CheckPassword(const QString& password);

class UserStore {
 public:
  explicit UserStore(HostDatabase& database);

  // Adds a user whose name and password passed the checks above.
  AddUserResult add(const QString& name, const QString& password);

  // True when the user exists and the password matches. An unknown user
  // costs the same time as a wrong password, so that answers do not tell
  // which names exist.
  bool verify(const QString& name, const QString& password);

  // The name as registered, for the user with this name key ("" when none).
  QString displayName(const QString& nameKey);

  // How many users there are (-1 when the database cannot be read).
  int count();

 private:
  HostDatabase& database_;
  QByteArray decoyHash_;  // compared with when the name is unknown
};

}  // namespace vtl::service
