// The price table and the reading of page values and form bodies, without a server.
#include "service/host_database.h"
#include "service/price_table.h"
#include "service/upload_routes.h"

#include "support/test_folder.h"

#include <gtest/gtest.h>

namespace vtl::service {
namespace {

// The cases pair a page value v with 2v−1 numbered pages (11 gives 21, 36 gives 71, 500 gives
// 999); both fractional values shown, 10.5 and 10.25, are expected to give 20.
TEST(PriceTable, PageValuesGiveNumberedPages) {
  const std::pair<const char*, int> good[] = {
      {"10.5", 20}, {"11", 21}, {"1", 1}, {"8", 15}, {"36", 71}, {"10.25", 20}, {"500", 999},
  };
  for (const auto& [text, pages] : good) EXPECT_EQ(NumberedPagesFromPageValue(QString::fromLatin1(text)), pages) << text;
  // Refused forms: empty, zero, below one, any sign, exponents, a dot with no digits on one side,
  // two dots, surrounding space, values above 500, nan, inf and digits outside ASCII.
  for (const char* bad : {"", "0", "0.5", "-1", "+3", "1e2", "abc", "10.", ".5", "10.5.1", " 10", "501", "nan", "inf", "١٠"}) {
    EXPECT_FALSE(NumberedPagesFromPageValue(QString::fromUtf8(bad))) << bad;
  }
  // Prices are held as whole hundredths, so 10550 prints as 105.50 and 7 as 0.07, always with two
  // decimals.
  EXPECT_EQ(FormatPrice(10550), QStringLiteral("¥105.50"));
  EXPECT_EQ(FormatPrice(7), QStringLiteral("¥0.07"));
}

// Each test gets a fresh SQLite database in its own temporary folder; the empty address makes
// ParseDatabaseAddress use the given file path.
class PriceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    DatabaseAddress address;
    QString error;
    ASSERT_TRUE(ParseDatabaseAddress(QString(), folder.path(QStringLiteral("host.sqlite")), address, error));
    database = std::make_unique<HostDatabase>(address);
    ASSERT_TRUE(database->open(error)) << error.toStdString();
  }
  test::TestFolder folder;
  std::unique_ptr<HostDatabase> database;
};

TEST_F(PriceFile, TheBundledTableHasAPriceForEveryPageCount) {
  PriceTable prices(*database);
  QString error;
  ASSERT_TRUE(prices.load(BundledPriceFile(), error)) << error.toStdString();
  // Size classes 0 to 2 are the ones the bundled file prices; class 3 has none, as checked after
  // the loop.
  for (int size = 0; size <= 2; ++size) {
    // The bundled products span 15 to 71 numbered pages.
    for (int pages = 1; pages <= 71; ++pages) EXPECT_TRUE(prices.price(size, pages)) << size << " " << pages;
    EXPECT_LT(*prices.price(size, 20), *prices.price(size, 21));
  }
  EXPECT_FALSE(prices.price(3, 21));
}

TEST_F(PriceFile, AMalformedFileNamesItsLineAndKeepsTheTable) {
  PriceTable prices(*database);
  QString error;
  // A line is a size class, a page count and a price with at most two decimals; comment and blank
  // lines are skipped, so "1 21 105.5" stores 10550.
  ASSERT_TRUE(prices.load(folder.write(QStringLiteral("good.txt"), "# comment\n\n1 21 105.5\n1 20 100\n0 3 0.07\n"), error))
      << error.toStdString();
  EXPECT_EQ(prices.price(1, 21), 10550);
  EXPECT_EQ(prices.price(1, 20), 10000);
  EXPECT_EQ(prices.price(0, 3), 7);
  // Each bad file is paired with text its error must contain: ":N:" names the offending line, and
  // a repeated size-and-pages pair is reported as given twice.
  const std::pair<const char*, const char*> bad[] = {
      {"1 21 105.50\n3 21 1\n", ":2:"},
      {"1 21\n", ":1:"},
      {"1 0 5\n", ":1:"},
      {"1 1000 5\n", ":1:"},
      {"1 21 -5\n", ":1:"},
      {"1 21 5.123\n", ":1:"},
      {"1 21 5\n1 21 6\n", "twice"},
  };
  for (const auto& [text, where] : bad) {
    QString why;
    EXPECT_FALSE(prices.load(folder.write(QStringLiteral("bad.txt"), text), why)) << text;
    EXPECT_TRUE(why.contains(QLatin1String(where))) << text << why.toStdString();
    // A failed load leaves the table from the last good load in place.
    EXPECT_EQ(prices.price(1, 21), 10550) << text;
  }
  QString missing;
  EXPECT_FALSE(prices.load(folder.path(QStringLiteral("none.txt")), missing));
  EXPECT_FALSE(missing.isEmpty());
}

TEST(FormBody, FieldsAreDecoded) {
  // Plus decodes to a space, percent escapes decode as UTF-8, a key without "=" gets a null value,
  // and encoded "=" and "&" stay inside the value.
  const auto fields = ParseFormBody("name=%E6%B5%B7+%E8%BE%B9&size=10&md5=&flag&a=b%3Dc%26d");
  ASSERT_TRUE(fields);
  const QList<std::pair<QString, QString>> expected{{QStringLiteral("name"), QStringLiteral("海 边")},
                                                   {QStringLiteral("size"), QStringLiteral("10")},
                                                   {QStringLiteral("md5"), QString()},
                                                   {QStringLiteral("flag"), QString()},
                                                   {QStringLiteral("a"), QStringLiteral("b=c&d")}};
  EXPECT_EQ(*fields, expected);
  // Escapes that are not valid UTF-8 fail the whole body rather than giving a partial list.
  EXPECT_FALSE(ParseFormBody("name=%FF%FE"));
  EXPECT_TRUE(ParseFormBody(QByteArray())->isEmpty());
}

}  // namespace
}  // namespace vtl::service
