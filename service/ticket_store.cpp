/*
 * Issues and checks upload tickets in the upload_tickets table, which stores only each ticket's
 * SHA-256, its user's name key and an expiry time. issue first deletes expired rows, then stores a
 * new ticket's hash. holder hashes a presented ticket and looks for a matching row that has not
 * yet expired.
 */
#include "service/ticket_store.h"

#include "service/secret_token.h"

#include <QDateTime>
#include <QSqlQuery>

namespace vtl::service {

// The minute count is widened to qint64 before it is multiplied by 60, so a large value cannot
// overflow int.
TicketStore::TicketStore(HostDatabase& database, int lifetimeMinutes)
    : database_(database), lifetimeSeconds_(qint64(lifetimeMinutes) * 60) {}

std::optional<QString> TicketStore::issue(const QString& nameKey) {
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  QSqlDatabase db = database_.connection();
  QSqlQuery expired(db);
  expired.prepare(QStringLiteral("DELETE FROM upload_tickets WHERE expires_at <= ?"));
  expired.addBindValue(now);
  expired.exec();
  const QString ticket = NewSecretHex(32);
  QSqlQuery insert(db);
  insert.prepare(QStringLiteral("INSERT INTO upload_tickets (ticket_hash, name_key, expires_at) VALUES (?, ?, ?)"));
  insert.addBindValue(Sha256Hex(ticket));
  insert.addBindValue(nameKey);
  insert.addBindValue(now + lifetimeSeconds_);
  if (!insert.exec()) return std::nullopt;
  return ticket;
}

std::optional<QString> TicketStore::holder(const QString& ticket) {
  // Anything other than 64 lower-case hex digits is refused here, before any hashing or database
  // query.
  if (!IsLowerHex(ticket, 64)) return std::nullopt;
  QSqlQuery query(database_.connection());
  query.prepare(QStringLiteral("SELECT name_key FROM upload_tickets WHERE ticket_hash = ? AND expires_at > ?"));
  query.addBindValue(Sha256Hex(ticket));
  query.addBindValue(QDateTime::currentSecsSinceEpoch());
  if (!query.exec() || !query.next()) return std::nullopt;
  return query.value(0).toString();
}

}  // namespace vtl::service
