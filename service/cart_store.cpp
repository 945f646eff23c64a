#include "service/cart_store.h"

#include "album/album_record.h"
#include "platform/atomic_file.h"
#include "service/secret_token.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

namespace vtl::service {

int CartEntry::pages() const { return album::NumberedPageCount(spreads); }

QString NewOrderStatus() { return QStringLiteral("已提交，等待制作"); }

CartStore::CartStore(HostDatabase& database, PriceTable& prices, QString dataFolder)
    : database_(database), prices_(prices), coversFolder_(QDir(dataFolder).filePath(QStringLiteral("covers"))) {}

QString CartStore::coverFile(const QString& nameKey, const QString& entryId) const {
  return coversFolder_ + QLatin1Char('/') + UploadStore::userFolderName(nameKey) + QLatin1Char('/') + entryId +
         QStringLiteral(".jpg");
}

std::optional<QString> CartStore::add(const UploadRecord& upload, const QByteArray& cover) {
  if (!upload.complete) return std::nullopt;
  QSqlDatabase db = database_.connection();
  QSqlQuery existing(db);
  existing.prepare(QStringLiteral("SELECT id FROM cart_entries WHERE upload_id = ? AND name_key = ?"));
  existing.addBindValue(upload.id);
  existing.addBindValue(upload.nameKey);
  if (!existing.exec()) return std::nullopt;
  if (existing.next()) {
    const QString id = existing.value(0).toString();
    if (!platform::writeFileAtomically(coverFile(upload.nameKey, id), cover)) return std::nullopt;
    return id;
  }
  const QString id = NewSecretHex(16);
  const QString path = coverFile(upload.nameKey, id);
  // The cover is on the disk before any row names it.
  if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !platform::writeFileAtomically(path, cover)) {
    return std::nullopt;
  }
  QSqlQuery insert(db);
  insert.prepare(QStringLiteral("INSERT INTO cart_entries (id, name_key, upload_id, added_at) VALUES (?, ?, ?, ?)"));
  insert.addBindValue(id);
  insert.addBindValue(upload.nameKey);
  insert.addBindValue(upload.id);
  insert.addBindValue(QDateTime::currentSecsSinceEpoch());
  if (!insert.exec()) {
    QFile::remove(path);
    // Added by another request at the same moment.
    QSqlQuery again(db);
    again.prepare(QStringLiteral("SELECT id FROM cart_entries WHERE upload_id = ? AND name_key = ?"));
    again.addBindValue(upload.id);
    again.addBindValue(upload.nameKey);
    if (again.exec() && again.next()) return again.value(0).toString();
    return std::nullopt;
  }
  return id;
}

QList<CartEntry> CartStore::entries(const QString& nameKey) {
  QList<CartEntry> out;
  QSqlQuery q(database_.connection());
  q.prepare(QStringLiteral(
      "SELECT c.id, c.upload_id, u.album_name, u.size_class, u.spreads FROM cart_entries c"
      " JOIN uploads u ON u.id = c.upload_id WHERE c.name_key = ? AND u.name_key = ? ORDER BY c.added_at, c.id"));
  q.addBindValue(nameKey);
  q.addBindValue(nameKey);
  if (!q.exec()) return out;
  while (q.next()) {
    out.append(CartEntry{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt(),
                         q.value(4).toInt()});
  }
  return out;
}

std::optional<QString> CartStore::coverPath(const QString& nameKey, const QString& entryId) {
  if (!IsLowerHex(entryId, 32)) return std::nullopt;
  QSqlQuery q(database_.connection());
  q.prepare(QStringLiteral("SELECT 1 FROM cart_entries WHERE id = ? AND name_key = ?"));
  q.addBindValue(entryId);
  q.addBindValue(nameKey);
  if (!q.exec() || !q.next()) return std::nullopt;
  return coverFile(nameKey, entryId);
}

bool CartStore::remove(const QString& nameKey, const QString& entryId) {
  if (!IsLowerHex(entryId, 32)) return false;
  QSqlQuery q(database_.connection());
  q.prepare(QStringLiteral("DELETE FROM cart_entries WHERE id = ? AND name_key = ?"));
  q.addBindValue(entryId);
  q.addBindValue(nameKey);
  if (!q.exec() || q.numRowsAffected() != 1) return false;
  // The row is gone first: a cover without a row is only unused.
  QFile::remove(coverFile(nameKey, entryId));
  return true;
}

OrderResult CartStore::placeOrder(const QString& nameKey, QString* orderId) {
  const QList<CartEntry> cart = entries(nameKey);
  if (cart.isEmpty()) return OrderResult::EmptyCart;
  QList<OrderItem> items;
  qint64 total = 0;
  for (const CartEntry& e : cart) {
    const auto price = prices_.price(e.sizeClass, e.pages());
    if (!price) return OrderResult::MissingPrice;
    items.append(OrderItem{e.albumName, e.sizeClass, e.pages(), *price});
    total += *price;
  }
  QSqlDatabase db = database_.connection();
  if (!db.transaction()) return OrderResult::Failed;
  const QString id = NewSecretHex(16);
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  bool ok = true;
  QSqlQuery order(db);
  order.prepare(QStringLiteral(
      "INSERT INTO orders (id, name_key, status, total_cents, created_at) VALUES (?, ?, ?, ?, ?)"));
  order.addBindValue(id);
  order.addBindValue(nameKey);
  order.addBindValue(NewOrderStatus());
  order.addBindValue(total);
  order.addBindValue(now);
  ok = order.exec();
  for (qsizetype i = 0; ok && i < cart.size(); ++i) {
    QSqlQuery item(db);
    item.prepare(QStringLiteral(
        "INSERT INTO order_items (order_id, upload_id, album_name, size_class, pages, price_cents)"
        " VALUES (?, ?, ?, ?, ?, ?)"));
    item.addBindValue(id);
    item.addBindValue(cart[i].uploadId);
    item.addBindValue(items[i].albumName);
    item.addBindValue(items[i].sizeClass);
    item.addBindValue(items[i].pages);
    item.addBindValue(items[i].priceCents);
    QSqlQuery take(db);
    take.prepare(QStringLiteral("DELETE FROM cart_entries WHERE id = ? AND name_key = ?"));
    take.addBindValue(cart[i].id);
    take.addBindValue(nameKey);
    // An entry removed meanwhile makes the order fail rather than hold it.
    ok = item.exec() && take.exec() && take.numRowsAffected() == 1;
  }
  if (!ok || !db.commit()) {
    db.rollback();
    return OrderResult::Failed;
  }
  for (const CartEntry& e : cart) QFile::remove(coverFile(nameKey, e.id));
  if (orderId) *orderId = id;
  return OrderResult::Placed;
}

QList<Order> CartStore::orders(const QString& nameKey) {
  QList<Order> out;
  QSqlDatabase db = database_.connection();
  QSqlQuery q(db);
  q.prepare(QStringLiteral(
      "SELECT id, status, created_at, total_cents FROM orders WHERE name_key = ? ORDER BY created_at DESC, id"));
  q.addBindValue(nameKey);
  if (!q.exec()) return out;
  while (q.next()) {
    Order o{q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong(), q.value(3).toLongLong(), {}};
    QSqlQuery items(db);
    items.prepare(QStringLiteral(
        "SELECT album_name, size_class, pages, price_cents FROM order_items WHERE order_id = ? ORDER BY album_name"));
    items.addBindValue(o.id);
    if (items.exec()) {
      while (items.next()) {
        o.items.append(OrderItem{items.value(0).toString(), items.value(1).toInt(), items.value(2).toInt(),
                                 items.value(3).toLongLong()});
      }
    }
    out.append(o);
  }
  return out;
}

}  // namespace vtl::service
