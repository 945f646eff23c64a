/*
 * Parses the price file into (size class, numbered pages, cents) entries, then replaces the prices
 * table in a single database transaction; price() looks up one entry. The file also provides the
 * conversion from a price page's "page" value to numbered pages and the yuan formatting of cents.
 */
#include "service/price_table.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <tuple>
#include <vector>

namespace vtl::service {

QString BundledPriceFile() { return QStringLiteral(":/folimora-host/prices.txt"); }

std::optional<int> NumberedPagesFromPageValue(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^[0-9]{1,4}(\\.[0-9]{1,4})?$"));
  if (!number.match(text).hasMatch()) return std::nullopt;
  // Examples: "10.5" gives 2*10.5-1 = 20, "0.5" gives 0 and is refused, "500" gives 999, and
  // "500.5" gives 1000 and is refused.
  const double pages = std::round(2.0 * text.toDouble() - 1.0);
  if (pages < 1 || pages > kMaxNumberedPages) return std::nullopt;
  return static_cast<int>(pages);
}

QString FormatPrice(qint64 cents) {
  // The cents part is padded to two digits, so 12805 gives "¥128.05".
  return QStringLiteral("¥%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

bool PriceTable::load(const QString& path, QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    error = QStringLiteral("cannot read the price file ") + path;
    return false;
  }
  if (file.size() > 4 * 1024 * 1024) {
    error = QStringLiteral("the price file is too large: ") + path;
    return false;
  }
  // The whole trimmed line must match: a size of 0 to 2, up to three page digits, and a price of
  // up to seven integer digits with at most two decimals.
  static const QRegularExpression line(QStringLiteral("^([0-2])\\s+([0-9]{1,3})\\s+([0-9]{1,7})(?:\\.([0-9]{1,2}))?$"));
  std::vector<std::tuple<int, int, qint64>> entries;
  int number = 0;
  // Every line is read and checked before the database is touched, so a bad line leaves the stored
  // table unchanged.
  while (!file.atEnd()) {
    const QString text = QString::fromUtf8(file.readLine()).trimmed();
    ++number;
    if (text.isEmpty() || text.startsWith(QLatin1Char('#'))) continue;
    const QRegularExpressionMatch m = line.match(text);
    // Pages are taken only on a match. The 0 fallback makes the range check fail for non-matching
    // lines as well, and "0" or "000" pages fail there too.
    const int pages = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (!m.hasMatch() || pages < 1 || pages > kMaxNumberedPages) {
      error = QStringLiteral("%1:%2: expected SIZE PAGES PRICE (0-2, 1-%3, yuan)").arg(path).arg(number).arg(kMaxNumberedPages);
      return false;
    }
    const QString fraction = m.captured(4);
    // A single decimal digit counts as tenths: "12.5" gives 1250 cents and "12.05" gives 1205.
    const qint64 cents = m.captured(3).toLongLong() * 100 +
                         (fraction.isEmpty() ? 0 : fraction.toInt() * (fraction.size() == 1 ? 10 : 1));
    entries.emplace_back(m.captured(1).toInt(), pages, cents);
  }
  QSqlDatabase db = database_.connection();
  if (!db.transaction()) {
    error = db.lastError().text();
    return false;
  }
  QSqlQuery clear(db);
  // If the DELETE fails, the loop stops at once and no insert runs.
  bool ok = clear.exec(QStringLiteral("DELETE FROM prices"));
  QSqlQuery insert(db);
  insert.prepare(QStringLiteral("INSERT INTO prices (size_class, pages, price_cents) VALUES (?, ?, ?)"));
  for (const auto& [size, pages, cents] : entries) {
    if (!ok) break;
    insert.bindValue(0, size);
    insert.bindValue(1, pages);
    insert.bindValue(2, cents);
    // The first failing insert sets `ok` to false, and its message is the one kept.
    if (!insert.exec()) {
      error = QStringLiteral("%1: a size and page count stand twice, or the table cannot be stored (%2)")
                  .arg(path, insert.lastError().text());
      ok = false;
    }
  }
  if (!ok || !db.commit()) {
    // Keeps the first error. If only the commit failed, the database's own message is used.
    if (error.isEmpty()) error = db.lastError().text();
    db.rollback();
    return false;
  }
  return true;
}

std::optional<qint64> PriceTable::price(int sizeClass, int numberedPages) {
  QSqlQuery q(database_.connection());
  q.prepare(QStringLiteral("SELECT price_cents FROM prices WHERE size_class = ? AND pages = ?"));
  q.addBindValue(sizeClass);
  q.addBindValue(numberedPages);
  // A failed query and a missing row both give nothing.
  if (!q.exec() || !q.next()) return std::nullopt;
  return q.value(0).toLongLong();
}

}  // namespace vtl::service
