#pragma once
// Album prices by size class and numbered pages, kept in the database and
// loaded from a price file at start (the setting price-file, or the bundled
// table). The file: one "SIZE PAGES PRICE" line per entry, SIZE 0 to 2,
// PAGES the numbered pages (1 to 999), PRICE in yuan with up to two decimals;
// blank lines and lines starting with "#" are skipped.
#include "service/host_database.h"

#include <QString>

#include <optional>

namespace vtl::service {

inline constexpr int kMaxNumberedPages = 999;

// The bundled table's resource path.
QString BundledPriceFile();

// Numbered pages from a price page's "page" value: round(2 x page - 1).
// "10.5" gives 20, "11" gives 21. Nothing for a value that is not a plain
// decimal number or gives fewer than 1 or more than kMaxNumberedPages pages.
std::optional<int> NumberedPagesFromPageValue(const QString& text);

// "¥128.50" for 12850 cents.
QString FormatPrice(qint64 cents);

class PriceTable {
 public:
  explicit PriceTable(HostDatabase& database) : database_(database) {}

  // Replaces the stored table with the file's (in one transaction). False,
  // with `error` naming the line, when the file cannot be read or is not right.
  bool load(const QString& path, QString& error);

  // The price in cents, or nothing when the table has none.
  std::optional<qint64> price(int sizeClass, int numberedPages);

 private:
  HostDatabase& database_;
};

}  // namespace vtl::service
