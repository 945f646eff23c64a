// The host's parts that need no server: settings, addresses, request reading.
#include "service/host_database.h"
#include "service/host_settings.h"
#include "service/html_pages.h"
#include "service/request_parsing.h"

#include "support/test_folder.h"

#include <gtest/gtest.h>

namespace vtl::service {
namespace {

// Sets a variable for the object's lifetime and removes it on destruction, so one test's settings
// do not reach the next; name_ keeps the caller's pointer, which the string literals used here
// outlive.
struct EnvironmentVariable {
  EnvironmentVariable(const char* name, const char* value) : name_(name) { qputenv(name, value); }
  ~EnvironmentVariable() { qunsetenv(name_); }
  const char* name_;
};

// Precedence under test: command line over environment over file; the port comes from the
// environment (9002 over the file's 9001) and data from the command line over both.
TEST(HostSettings, FileThenEnvironmentThenCommandLine) {
  test::TestFolder dir;
  const QString config = dir.write(QStringLiteral("host.conf"),
                                   "# comment\n[host]\nport = 9001\ndata = /from/file\nlisten=0.0.0.0\n"
                                   "latest-version = 2.0\n");
  EnvironmentVariable port("FOLIMORA_HOST_PORT", "9002");
  EnvironmentVariable data("FOLIMORA_HOST_DATA", "/from/env");
  QString error;
  const auto command = ReadHostCommand({QStringLiteral("folimora-host"), QStringLiteral("--config"), config,
                                        QStringLiteral("--data"), QStringLiteral("/from/line")},
                                       error);
  ASSERT_TRUE(command) << error.toStdString();
  EXPECT_EQ(command->settings.port, 9002);
  EXPECT_EQ(command->settings.dataFolder, QStringLiteral("/from/line"));
  // listen and latest-version appear only in the file, so they show the file is read at all.
  EXPECT_EQ(command->settings.listen, QStringLiteral("0.0.0.0"));
  EXPECT_EQ(command->settings.latestVersion, QStringLiteral("2.0"));
  // Nothing sets the scramble key, so the built-in default is expected.
  EXPECT_EQ(command->settings.scrambleKey, QStringLiteral("qx418_mistrale"));
}

TEST(HostSettings, DefaultsAndCommands) {
  QString error;
  // "--add-user=ann" shows an option can take its value after "=" in the same argument.
  const auto command = ReadHostCommand({QStringLiteral("folimora-host"), QStringLiteral("--init"),
                                        QStringLiteral("--add-user=ann")},
                                       error);
  ASSERT_TRUE(command) << error.toStdString();
  EXPECT_EQ(command->settings.listen, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(command->settings.port, 8080);
  EXPECT_TRUE(command->settings.database.isEmpty());
  EXPECT_TRUE(command->init);
  EXPECT_EQ(command->addUser, QStringLiteral("ann"));
}

TEST(HostSettings, BadInputIsRefusedWithAReasonThatKeepsSecrets) {
  struct Case {
    QStringList arguments;
    const char* reason;
  };
  // Each case pairs bad arguments with a word the error must contain: an out-of-range port, an
  // option missing its value, an unknown option or setting, a non-http public URL, an unreadable
  // config file and an empty scramble key.
  const Case cases[] = {
      {{QStringLiteral("--port"), QStringLiteral("70000")}, "port"},
      {{QStringLiteral("--port")}, "needs a value"},
      {{QStringLiteral("--bogus")}, "unknown option"},
      {{QStringLiteral("--set"), QStringLiteral("nonsense=1")}, "unknown setting"},
      {{QStringLiteral("--set"), QStringLiteral("public-url=ftp://x")}, "public-url"},
      {{QStringLiteral("--config"), QStringLiteral("/no/such/file")}, "cannot read"},
      {{QStringLiteral("--set"), QStringLiteral("scramble-key=")}, "scramble-key"},
  };
  for (const Case& c : cases) {
    QString error;
    EXPECT_FALSE(ReadHostCommand(QStringList{QStringLiteral("folimora-host")} + c.arguments, error));
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.reason))) << error.toStdString();
  }
  // The display form keeps user, host, port and database name but drops the password.
  EXPECT_EQ(DatabaseForDisplay(QStringLiteral("postgresql://ann:hunter2@db:5432/host")),
            QStringLiteral("postgresql://ann@db:5432/host"));
}

TEST(HostSettings, UploadLimitsAndPriceFile) {
  QString error;
  const auto defaults = ReadHostCommand({QStringLiteral("folimora-host")}, error);
  ASSERT_TRUE(defaults) << error.toStdString();
  // Defaults: uploads up to 2 GiB (2 << 30 bytes), chunks of 4 MiB (4 << 20), tickets lasting 120
  // minutes, and no price file.
  EXPECT_EQ(defaults->settings.maxUploadBytes, qint64(2) << 30);
  EXPECT_EQ(defaults->settings.uploadChunkBytes, 4 << 20);
  EXPECT_EQ(defaults->settings.ticketMinutes, 120);
  EXPECT_TRUE(defaults->settings.priceFile.isEmpty());
  const auto set = ReadHostCommand({QStringLiteral("folimora-host"), QStringLiteral("--set"),
                                    QStringLiteral("max-upload-bytes=5000000000"), QStringLiteral("--set"),
                                    QStringLiteral("upload-chunk-bytes=65536"), QStringLiteral("--set"),
                                    QStringLiteral("max-unfinished-uploads=2"), QStringLiteral("--set"),
                                    QStringLiteral("ticket-minutes=30"), QStringLiteral("--set"),
                                    QStringLiteral("price-file=/srv/prices.txt")},
                                   error);
  ASSERT_TRUE(set) << error.toStdString();
  // 5000000000 is beyond a 32-bit int, so the limit is read as a 64-bit value.
  EXPECT_EQ(set->settings.maxUploadBytes, 5000000000LL);
  EXPECT_EQ(set->settings.uploadChunkBytes, 65536);
  EXPECT_EQ(set->settings.maxUnfinishedUploads, 2);
  EXPECT_EQ(set->settings.ticketMinutes, 30);
  EXPECT_EQ(set->settings.priceFile, QStringLiteral("/srv/prices.txt"));
  // Too small a limit or chunk, a non-numeric limit and zero counts or minutes are each refused.
  for (const char* bad : {"max-upload-bytes=12", "max-upload-bytes=lots", "upload-chunk-bytes=100",
                          "max-unfinished-uploads=0", "ticket-minutes=0"}) {
    EXPECT_FALSE(ReadHostCommand({QStringLiteral("folimora-host"), QStringLiteral("--set"), QString::fromLatin1(bad)},
                                 error))
        << bad;
  }
}

TEST(DatabaseAddress, Forms) {
  DatabaseAddress a;
  QString error;
  // An empty address means the SQLite driver on the fallback file path.
  ASSERT_TRUE(ParseDatabaseAddress(QString(), QStringLiteral("/d/host.sqlite"), a, error));
  EXPECT_EQ(a.driver, QStringLiteral("QSQLITE"));
  EXPECT_EQ(a.databaseName, QStringLiteral("/d/host.sqlite"));
  // The "sqlite:" prefix names the file directly, with the fallback path left empty.
  ASSERT_TRUE(ParseDatabaseAddress(QStringLiteral("sqlite:/x/y.db"), QString(), a, error));
  EXPECT_EQ(a.databaseName, QStringLiteral("/x/y.db"));
  // The PostgreSQL form is checked only where Qt has that driver, so the test also passes without
  // it.
  if (QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
    // The percent-encoded host query parameter replaces the authority's host, giving the socket
    // folder /tmp/s, while port, user and password come from the authority.
    ASSERT_TRUE(ParseDatabaseAddress(QStringLiteral("postgresql://ann:pw@db.example:5433/host?host=%2Ftmp%2Fs"),
                                     QString(), a, error))
        << error.toStdString();
    EXPECT_EQ(a.driver, QStringLiteral("QPSQL"));
    EXPECT_EQ(a.databaseName, QStringLiteral("host"));
    EXPECT_EQ(a.host, QStringLiteral("/tmp/s"));
    EXPECT_EQ(a.port, 5433);
    EXPECT_EQ(a.user, QStringLiteral("ann"));
    EXPECT_EQ(a.password, QStringLiteral("pw"));
  }
  // Refused: a scheme other than sqlite or postgresql, a PostgreSQL address without a database
  // name, and "sqlite:" with no path.
  EXPECT_FALSE(ParseDatabaseAddress(QStringLiteral("mysql://x/y"), QString(), a, error));
  EXPECT_FALSE(ParseDatabaseAddress(QStringLiteral("postgresql://host/"), QString(), a, error));
  EXPECT_FALSE(ParseDatabaseAddress(QStringLiteral("sqlite:"), QString(), a, error));
}

TEST(RequestParsing, ProductIdsSizeClassesAndTemplateNames) {
  // Product ids are positive ASCII decimal numbers without sign, fraction, space or trailing
  // letters; ten digits are too many and non-ASCII digits are refused.
  EXPECT_EQ(ParseProductId(QStringLiteral("3002")), 3002);
  for (const char* bad : {"", "0", "-1", "+1", "1.5", "12a", "1234567890", " 1", "٣"}) {
    EXPECT_FALSE(ParseProductId(QString::fromUtf8(bad))) << bad;
  }
  EXPECT_EQ(ParseSizeClass(QStringLiteral("2")), 2);
  // Size classes are single digits 0 to 2; "01" is refused, so no leading zeros.
  for (const char* bad : {"", "3", "-1", "01", "a"}) EXPECT_FALSE(ParseSizeClass(QString::fromLatin1(bad))) << bad;
  // Letters, digits, "-", "." and "_" pass unchanged; "." or ".." alone, slashes, backslashes,
  // spaces, non-ASCII letters and percent escapes are refused.
  EXPECT_EQ(ParseTemplateId(QStringLiteral("PC-front-full")), QStringLiteral("PC-front-full"));
  EXPECT_EQ(ParseTemplateId(QStringLiteral("v1.2_x")), QStringLiteral("v1.2_x"));
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "a b", "相册", "%2e"}) {
    EXPECT_FALSE(ParseTemplateId(QString::fromUtf8(bad))) << bad;
  }
  // A 65-character id is refused for its length alone.
  EXPECT_FALSE(ParseTemplateId(QString(65, QLatin1Char('a'))));
}

TEST(HtmlPages, EscapingAndLinks) {
  // All five HTML-special characters are escaped, quotes included, so the result can also sit
  // inside a quoted attribute.
  EXPECT_EQ(HtmlEscape(QStringLiteral("<a href=\"x\">'&'</a>")),
            QStringLiteral("&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;"));
  // The link swaps the public URL's http scheme for vtl, keeps host and port, and adds the product
  // page with the id as query.
  EXPECT_EQ(DownloadLink(QStringLiteral("http://127.0.0.1:8080"), 3002),
            QStringLiteral("vtl://127.0.0.1:8080/makeonelikethis.aspx?id=3002"));
  EXPECT_EQ(DownloadLink(QStringLiteral("http://photo.example"), 7),
            QStringLiteral("vtl://photo.example/makeonelikethis.aspx?id=7"));
  CatalogueProduct p;
  p.productId = 5;
  p.name = QStringLiteral("<b>Book</b>");
  // Product names reach the sample page only in escaped form.
  const QString sample = SamplePage({p}, std::nullopt, QStringLiteral("http://h:1"));
  EXPECT_TRUE(sample.contains(QStringLiteral("&lt;b&gt;Book&lt;/b&gt;")));
  EXPECT_FALSE(sample.contains(QStringLiteral("<b>Book")));
}

}  // namespace
}  // namespace vtl::service
