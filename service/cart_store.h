#pragma once
// Carts and orders. A cart entry is a completed upload of its user, once per
// upload, with the cover picture the program posted (a file under
// DATA/covers/<user folder>/, written before the row that names it). Every
// call takes the user: another user's entries and orders are never found.
#include "service/host_database.h"
#include "service/price_table.h"
#include "service/upload_store.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace vtl::service {

struct CartEntry {
  QString id;
  QString uploadId;
  QString albumName;
  int sizeClass = -1;
  int spreads = 0;
  int pages() const;  // numbered pages
};

struct OrderItem {
  QString albumName;
  int sizeClass = -1;
  int pages = 0;
  qint64 priceCents = 0;
};

struct Order {
  QString id;
  QString status;
  qint64 createdAt = 0;
  qint64 totalCents = 0;
  QList<OrderItem> items;
};

enum class OrderResult { Placed, EmptyCart, MissingPrice, Failed };

class CartStore {
 public:
  CartStore(HostDatabase& database, PriceTable& prices, QString dataFolder);

  // Puts the completed upload into its user's cart (again: the cover is
  // replaced). The entry's id, or nothing when it cannot be stored.
  std::optional<QString> add(const UploadRecord& upload, const QByteArray& cover);

  QList<CartEntry> entries(const QString& nameKey);
  // The cover file of the user's entry, or nothing.
  std::optional<QString> coverPath(const QString& nameKey, const QString& entryId);
  // False when the user has no such entry.
  bool remove(const QString& nameKey, const QString& entryId);

  // Turns the whole cart into one order at today's prices.
  OrderResult placeOrder(const QString& nameKey, QString* orderId = nullptr);
  QList<Order> orders(const QString& nameKey);

 private:
  QString coverFile(const QString& nameKey, const QString& entryId) const;

  HostDatabase& database_;
  PriceTable& prices_;
  QString coversFolder_;
};

// The status of a new order.
QString NewOrderStatus();

}  // namespace vtl::service
