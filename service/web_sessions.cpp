/*
 * Issues and looks up web-page sessions. start deletes expired rows, stores the SHA-256 of a new
 * secret with the user, a separate form token and an expiry, and then sends the secret itself as a
 * cookie; find reads that cookie from the request, checks its form, and matches its hash against
 * rows that have not expired. The cookie value itself is never written to the database.
 */
#include "service/web_sessions.h"

#include "service/secret_token.h"

#include <httplib.h>

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

namespace vtl::service {

QString CookieValue(const httplib::Request& request, const QString& name) {
  const size_t count = request.get_header_value_count("Cookie");
  for (size_t i = 0; i < count; ++i) {
    const QString header = QString::fromStdString(request.get_header_value("Cookie", i));
    for (const QString& part : header.split(QLatin1Char(';'))) {
      const QString pair = part.trimmed();
      const qsizetype equals = pair.indexOf(QLatin1Char('='));
      // equals > 0 skips parts with no "=" or an empty name; the value is everything after the
      // first "=", and the first match over all Cookie headers wins.
      if (equals > 0 && pair.left(equals) == name) return pair.mid(equals + 1);
    }
  }
  return {};
}

bool WebSessions::start(const QString& nameKey, httplib::Response& response) {
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  QSqlDatabase db = database_.connection();
  QSqlQuery expired(db);
  expired.prepare(QStringLiteral("DELETE FROM web_sessions WHERE expires_at <= ?"));
  expired.addBindValue(now);
  // The result is ignored: a failed cleanup does not stop the new session, and find filters on
  // expires_at anyway.
  expired.exec();
  const QString secret = NewSecretHex(32);
  QSqlQuery insert(db);
  insert.prepare(QStringLiteral(
      "INSERT INTO web_sessions (session_hash, name_key, form_token, expires_at) VALUES (?, ?, ?, ?)"));
  insert.addBindValue(Sha256Hex(secret));
  insert.addBindValue(nameKey);
  insert.addBindValue(NewSecretHex(32));
  // Epoch seconds: 12 hours gives now + 43200, the same span the cookie's Max-Age states.
  insert.addBindValue(now + qint64(kSessionHours) * 3600);
  if (!insert.exec()) return false;
  response.set_header("Set-Cookie", QStringLiteral("%1=%2; HttpOnly; SameSite=Lax; Path=/; Max-Age=%3")
                                        .arg(QLatin1String(kSessionCookie), secret)
                                        .arg(kSessionHours * 3600)
                                        .toStdString());
  return true;
}

std::optional<WebSession> WebSessions::find(const httplib::Request& request) {
  const QString secret = CookieValue(request, QLatin1String(kSessionCookie));
  // Any other cookie form, including a missing cookie, is refused before hashing or querying.
  if (!IsLowerHex(secret, 64)) return std::nullopt;
  QSqlQuery q(database_.connection());
  q.prepare(QStringLiteral("SELECT name_key, form_token FROM web_sessions WHERE session_hash = ? AND expires_at > ?"));
  q.addBindValue(Sha256Hex(secret));
  q.addBindValue(QDateTime::currentSecsSinceEpoch());
  if (!q.exec() || !q.next()) return std::nullopt;
  return WebSession{q.value(0).toString(), q.value(1).toString()};
}

}  // namespace vtl::service
