/*
 * Checks user names and passwords against their rules and keeps users in the users table, keyed by
 * the case-folded name. add hashes the password before a single insert and, when that insert
 * fails, looks the key up to tell a taken name from a storage failure. verify compares the
 * password with the stored hash, or with a decoy hash made once in the constructor when no row is
 * found, so that both paths call VerifyPassword once. displayName and count read the same table.
 */
#include "service/user_store.h"

#include "service/password_hash.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

namespace vtl::service {
namespace {

// Apart from the four listed signs, only letters (upper, lower and title case, and other letters,
// the category that holds Chinese characters) and decimal digits pass; spaces, marks and symbols
// such as "&" or "=" fail.
bool allowedNameCharacter(char32_t c) {
  if (c == U'_' || c == U'-' || c == U'.' || c == U'@') return true;
  const QChar::Category category = QChar::category(c);
  return category == QChar::Letter_Uppercase || category == QChar::Letter_Lowercase ||
         category == QChar::Letter_Titlecase || category == QChar::Letter_Other ||
         category == QChar::Number_DecimalDigit;
}

}  // namespace

QString UserNameKey(const QString& name) { return name.toCaseFolded(); }

QString CheckUserName(const QString& name) {
  // Length is counted in code points, not UTF-16 units, so a character outside the Basic
  // Multilingual Plane counts as one; an empty name counts 0 and fails here.
  const QList<uint> codes = name.toUcs4();
  if (codes.size() < 2 || codes.size() > 32) return QStringLiteral("用户名须为 2 到 32 个字符");
  for (const uint c : codes) {
    if (!allowedNameCharacter(c)) {
      return QStringLiteral("用户名只能包含字母、汉字、数字和 _ - . @");
    }
  }
  return {};
}

QString CheckPassword(const QString& password) {
  const QList<uint> codes = password.toUcs4();
  if (codes.size() < 6 || codes.size() > 64) return QStringLiteral("密码须为 6 到 64 个字符");
  for (const uint c : codes) {
    // Below 32 and 127 are the ASCII controls; the category test also catches the other control
    // characters, such as 128 to 159.
    if (c < 32 || c == 127 || QChar::category(c) == QChar::Other_Control) {
      return QStringLiteral("密码不能包含控制字符");
    }
  }
  // Tested after the character rules, so a password with both faults gets the control-character
  // reason.
  if (password.startsWith(QLatin1Char(' ')) || password.endsWith(QLatin1Char(' '))) {
    return QStringLiteral("密码的开头和结尾不能是空格");
  }
  return {};
}

UserStore::UserStore(HostDatabase& database) : database_(database) {
  // Hashed once, so that verify of an unknown name pays for one verification without hashing anew
  // on each call.
  decoyHash_ = HashPassword(QStringLiteral("decoy password of no user")).value_or(QByteArray());
}

AddUserResult UserStore::add(const QString& name, const QString& password) {
  const std::optional<QByteArray> hash = HashPassword(password);
  if (!hash) return AddUserResult::StorageFailed;
  QSqlDatabase db = database_.connection();
  // One statement: the row is there whole or not at all, whatever happens to
  // the process. The primary key decides between two registrations at once.
  QSqlQuery insert(db);
  insert.prepare(QStringLiteral(
      "INSERT INTO users (name_key, name, password_hash, created_at) VALUES (?, ?, ?, ?)"));
  insert.addBindValue(UserNameKey(name));
  insert.addBindValue(name);
  // Stored as Latin-1 text and turned back with toLatin1 in verify.
  insert.addBindValue(QString::fromLatin1(*hash));
  insert.addBindValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
  if (insert.exec()) return AddUserResult::Added;
  // The insert failed: a row with this key means the name is taken, including by a registration
  // that won at the same moment; no row, or a failed lookup, is a storage failure.
  QSqlQuery exists(db);
  exists.prepare(QStringLiteral("SELECT 1 FROM users WHERE name_key = ?"));
  exists.addBindValue(UserNameKey(name));
  if (exists.exec() && exists.next()) return AddUserResult::NameTaken;
  return AddUserResult::StorageFailed;
}

bool UserStore::verify(const QString& name, const QString& password) {
  QSqlQuery query(database_.connection());
  query.prepare(QStringLiteral("SELECT password_hash FROM users WHERE name_key = ?"));
  query.addBindValue(UserNameKey(name));
  if (query.exec() && query.next()) {
    return VerifyPassword(query.value(0).toString().toLatin1(), password);
  }
  // The result is ignored; the call only spends the verification time a known name would cost.
  VerifyPassword(decoyHash_, password);
  return false;
}

QString UserStore::displayName(const QString& nameKey) {
  QSqlQuery query(database_.connection());
  query.prepare(QStringLiteral("SELECT name FROM users WHERE name_key = ?"));
  // Takes a name key as stored; it is not folded again here.
  query.addBindValue(nameKey);
  if (!query.exec() || !query.next()) return {};
  return query.value(0).toString();
}

int UserStore::count() {
  QSqlQuery query(database_.connection());
  // -1 keeps a failed query apart from an empty table's 0.
  if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM users")) || !query.next()) return -1;
  return query.value(0).toInt();
}

}  // namespace vtl::service
