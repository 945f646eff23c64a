#pragma once
// The cart, login, order and price pages. Every text that came from outside
// (album names, user names) is escaped.
#include "service/cart_store.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace vtl::service {

struct PricedEntry {
  CartEntry entry;
  std::optional<qint64> priceCents;
};

QString CartPage(const QString& userName, const QList<PricedEntry>& entries, const QString& formToken);
QString LoginPage(const QString& name, const QString& message);
QString OrdersPage(const QString& userName, const QList<Order>& orders);
// `coverJpeg` is shown when not empty.
QString PricePage(int sizeClass, int numberedPages, std::optional<qint64> priceCents, const QByteArray& coverJpeg);

}  // namespace vtl::service
