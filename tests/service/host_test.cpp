// The host started for real, spoken to over HTTP as the desktop program and a
// browser would. The same tests run on SQLite and on PostgreSQL.
#include "host_fixture.h"

#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "album/album_record.h"
#include "online/login_request.h"
#include "online/scramble.h"
#include "service/host_database.h"
#include "template/template_writer.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QUrl>

#include <pugixml.hpp>

#include <gtest/gtest.h>

namespace vtl::test {
namespace {

// The built-in scramble key, as the default for login() and as the key the custom-key host must
// reject.
const QString kKey = QString::fromLatin1(online::kDefaultScrambleKey);

// Each test starts a host with default settings on fresh storage, or skips when PostgreSQL is
// unavailable.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!storage.skipReason().isEmpty()) GTEST_SKIP() << storage.skipReason().toStdString();
    ASSERT_TRUE(host.start()) << host.output().toStdString();
    http = host.client();
  }

  // Registers and expects success.
  void registerUser(const QString& name, const QString& password) {
    // The path is spelled "registe.aspx" as the host serves it. FormBody repeats the password so
    // the confirmation matches.
    auto r = http->Post("/registe.aspx", FormBody(name, password, password), "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    ASSERT_NE(r->body.find("注册成功"), std::string::npos);
  }

  // The login body is scrambled with `key`. "<no answer>" for a failed request matches neither
  // "true" nor "false", so a transport failure fails the EXPECTs.
  std::string login(const QString& user, const QString& password, const QString& key = kKey) {
    auto r = PostLogin(*http, online::LoginRequestBody(key, user, password));
    if (!r) return "<no answer>";
    return r->body;
  }

  HostStorage storage;
  HostProcess host{storage};
  std::unique_ptr<httplib::Client> http;
};

QString appFile(const QString& relative) { return BuiltAppFolder() + QLatin1Char('/') + relative; }

// Gives an empty array when the file cannot be read, so a comparison with a served file then
// fails.
QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(HostTest, RegisteredUserLogsInOnlyWithTheRightPassword) {
  const QString name = UniqueName(QStringLiteral("alice"));
  registerUser(name, QStringLiteral("s3cret pass"));
  EXPECT_EQ(login(name, QStringLiteral("s3cret pass")), "true");
  EXPECT_EQ(login(name, QStringLiteral("s3cret pasS")), "false");
  EXPECT_EQ(login(name, QString()), "false");
  // An unknown user gets the same "false" as a wrong password.
  EXPECT_EQ(login(UniqueName(QStringLiteral("nobody")), QStringLiteral("s3cret pass")), "false");
  // The login window removes blanks around both before sending.
  EXPECT_EQ(login(QStringLiteral("  ") + name + QStringLiteral(" "), QStringLiteral(" s3cret pass  ")), "true");
  // Names differ by more than letter case.
  EXPECT_EQ(login(name.toUpper(), QStringLiteral("s3cret pass")), "true");
  // Another key scrambles differently: the host cannot read the request.
  EXPECT_EQ(login(name, QStringLiteral("s3cret pass"), QStringLiteral("other key")), "false");
}

// The password holds '&' and '=', which the login request's own field syntax uses. Dropping its
// last character must fail.
TEST_F(HostTest, PasswordsWithSeparatorsAndChineseNamesWork) {
  const QString name = QStringLiteral("张三") + UniqueName(QStringLiteral("x"));
  const QString password = QStringLiteral("a&p=b=c&密码~");
  registerUser(name, password);
  EXPECT_EQ(login(name, password), "true");
  EXPECT_EQ(login(name, QStringLiteral("a&p=b=c&密码")), "false");
}

TEST_F(HostTest, TheAnswerIsTheBareWordAndOnlyTheBareWordCounts) {
  const QString name = UniqueName(QStringLiteral("bob"));
  registerUser(name, QStringLiteral("password1"));
  const std::string yes = login(name, QStringLiteral("password1"));
  ASSERT_EQ(yes, "true");
  // LoginAnswerAccepted is checked against both real answers from the host.
  EXPECT_TRUE(online::LoginAnswerAccepted(QString::fromStdString(yes)));
  EXPECT_FALSE(online::LoginAnswerAccepted(QString::fromStdString(login(name, QStringLiteral("wrong-one")))));
}

TEST_F(HostTest, ATakenNameGetsAClearMessage) {
  const QString name = UniqueName(QStringLiteral("carol"));
  registerUser(name, QStringLiteral("first-password"));
  // Both the same name and its upper-case form are 409, so a taken name is matched regardless of
  // letter case.
  for (const QString& again : {name, name.toUpper()}) {
    auto r = http->Post("/registe.aspx", FormBody(again, QStringLiteral("second-password"), QStringLiteral("second-password")),
                        "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 409);
    EXPECT_NE(r->body.find("已被注册"), std::string::npos);
  }
  // The first registration stands.
  EXPECT_EQ(login(name, QStringLiteral("first-password")), "true");
  EXPECT_EQ(login(name, QStringLiteral("second-password")), "false");
}

TEST_F(HostTest, RegistrationRefusesBadEntriesWithAReason) {
  struct Case {
    QString name, password, repeated;
    const char* reason;
  };
  const QString ok = UniqueName(QStringLiteral("dave"));
  // Each case breaks one rule: name length, a character that is not allowed, password length, a
  // leading blank, a control character, or a mismatched repeat. The reason text must appear in the
  // page.
  const Case cases[] = {
      {QStringLiteral("d"), QStringLiteral("password1"), QStringLiteral("password1"), "2 到 32"},
      {QStringLiteral("a&b") + ok, QStringLiteral("password1"), QStringLiteral("password1"), "只能包含"},
      {QStringLiteral("a b") + ok, QStringLiteral("password1"), QStringLiteral("password1"), "只能包含"},
      {QStringLiteral("a=b") + ok, QStringLiteral("password1"), QStringLiteral("password1"), "只能包含"},
      {ok, QStringLiteral("short"), QStringLiteral("short"), "6 到 64"},
      {ok, QStringLiteral(" leading"), QStringLiteral(" leading"), "空格"},
      {ok, QStringLiteral("tab\tinside"), QStringLiteral("tab\tinside"), "控制字符"},
      {ok, QStringLiteral("password1"), QStringLiteral("password2"), "不一致"},
  };
  for (const Case& c : cases) {
    auto r = http->Post("/registe.aspx", FormBody(c.name, c.password, c.repeated), "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << c.name.toStdString();
    EXPECT_NE(r->body.find(c.reason), std::string::npos) << c.name.toStdString() << r->body;
  }
  // A form with only a name is refused too.
  auto missing = http->Post("/registe.aspx", "name=" + ok.toStdString(), "application/x-www-form-urlencoded");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 400);
  // Nothing of the refused entries was stored.
  EXPECT_EQ(login(ok, QStringLiteral("password1")), "false");
}

// Reads the users table directly through the test's own connection. The database is fresh per
// test, so exactly one row is expected. The host's log is checked for the plain password too.
TEST_F(HostTest, PasswordsAreStoredOnlyAsArgon2idHashes) {
  const QString name = UniqueName(QStringLiteral("erin"));
  registerUser(name, QStringLiteral("clear-text-never"));
  QSqlDatabase db = storage.open();
  ASSERT_TRUE(db.isOpen());
  QSqlQuery query(db);
  ASSERT_TRUE(query.exec(QStringLiteral("SELECT name, password_hash FROM users")));
  int rows = 0;
  while (query.next()) {
    ++rows;
    const QString hash = query.value(1).toString();
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$"))) << hash.toStdString();
    EXPECT_FALSE(hash.contains(QStringLiteral("clear-text-never")));
  }
  EXPECT_EQ(rows, 1);
  EXPECT_FALSE(host.output().contains(QStringLiteral("clear-text-never")));
}

// An empty body, unknown field names, an empty user and binary bytes must each give 400 with the
// body "false".
TEST_F(HostTest, BadLoginRequestsAreRefusedWithFalse) {
  const std::pair<QByteArray, const char*> bodies[] = {
      {QByteArray(), "empty"},
      {online::ScrambleText(kKey, QStringLiteral("user=x&pass=y")).toLatin1(), "other field names"},
      {online::ScrambleText(kKey, QStringLiteral("u=&p=x")).toLatin1(), "no user"},
      {QByteArray("\xff\xfe\x00\x01garbage", 11), "binary"},
  };
  for (const auto& [body, what] : bodies) {
    auto r = PostLogin(*http, body);
    ASSERT_TRUE(r) << what;
    EXPECT_EQ(r->status, 400) << what;
    EXPECT_EQ(r->body, "false") << what;
  }
}

// 400 is for malformed parameters, 404 for well-formed ones that name nothing. Every error answer
// has a body.
TEST_F(HostTest, UnknownPathsAndBadParametersGive404And400) {
  struct Case {
    const char* path;
    int status;
  };
  const Case cases[] = {
      {"/nothing-here", 404},
      {"/validate.aspx", 404},  // only POST
      {"/template/no-such-template.tpt", 404},
      {"/template/..%2F..%2Fetc%2Fpasswd.tpt", 404},
      {"/template/a%20b.tpt", 400},
      {"/template/...tpt", 400},
      {"/makeonelikethis.aspx", 400},
      {"/makeonelikethis.aspx?id=abc", 400},
      {"/makeonelikethis.aspx?id=-1", 400},
      {"/makeonelikethis.aspx?id=99999", 404},
      {"/product/3002x.xml", 400},
      {"/preview/1.jpg", 404},
      {"/softwareconnect.ashx", 400},
      {"/softwareconnect.ashx?id=7", 404},
      {"/sf_sample.htm?sf=1&size=3", 400},
  };
  for (const Case& c : cases) {
    auto r = http->Get(c.path);
    ASSERT_TRUE(r) << c.path;
    EXPECT_EQ(r->status, c.status) << c.path;
    EXPECT_FALSE(r->body.empty()) << c.path;
  }
}

TEST_F(HostTest, OversizedRequestsAreRefused) {
  // A 200 KiB login body is refused with 413.
  auto big = PostLogin(*http, QByteArray(200 * 1024, 'x'));
  ASSERT_TRUE(big);
  EXPECT_EQ(big->status, 413);
  // A 20000-byte header or URI may get an error status or a dropped connection; both count.
  // host.client() makes a fresh client, so `http` is not affected.
  httplib::Headers headers{{"X-Filler", std::string(20000, 'y')}};
  auto header = host.client()->Get("/", headers);
  EXPECT_TRUE(!header || header->status >= 400);
  auto uri = host.client()->Get(("/" + std::string(20000, 'z')).c_str());
  EXPECT_TRUE(!uri || uri->status >= 400);
  // The host is still there.
  auto home = http->Get("/");
  ASSERT_TRUE(home);
  EXPECT_EQ(home->status, 200);
}

TEST_F(HostTest, UserInputIsEscapedInEveryPage) {
  // The name is invalid, so registration refuses it, but the page echoes it with all five special
  // characters escaped.
  const QString hostile = QStringLiteral("<script>alert(1)</script>\"'&");
  auto r = http->Post("/registe.aspx", FormBody(hostile, QStringLiteral("password1"), QStringLiteral("password1")),
                      "application/x-www-form-urlencoded");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 400);
  EXPECT_EQ(r->body.find("<script>"), std::string::npos);
  EXPECT_NE(r->body.find("&lt;script&gt;alert(1)&lt;/script&gt;&quot;&#39;&amp;"), std::string::npos);
  // A bad size parameter is echoed escaped as well, and so is an unknown path.
  auto size = http->Get("/sf_sample.htm?sf=1&size=%3Cb%3E");
  ASSERT_TRUE(size);
  EXPECT_EQ(size->status, 400);
  EXPECT_EQ(size->body.find("<b>"), std::string::npos);
  auto missing = http->Get("/%3Cscript%3E");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->body.find("<script>"), std::string::npos);
}

// The bundled products as the build lays them out.
QList<album::AlbumRecord> bundledProducts() {
  // Reads the XML part of each .abm file in name order. Files that fail to read or parse are
  // skipped, and the count assertions in the tests catch that.
  QList<album::AlbumRecord> out;
  const QDir dir(appFile(QStringLiteral("Data/Album")));
  for (const QString& file : dir.entryList({QStringLiteral("*.abm")}, QDir::Files, QDir::Name)) {
    QByteArray bytes;
    QString text;
    album::AlbumRecord record;
    if (album::ReadAlbumPart(dir.filePath(file), QStringLiteral("XML"), bytes, text) &&
        album::ReadAlbumInfo(text, record)) {
      out.append(record);
    }
  }
  return out;
}

TEST_F(HostTest, CatalogueDocumentListsEveryBundledProduct) {
  auto r = http->Get("/catalogue.xml");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(r->body.c_str()));
  const pugi::xml_node root = doc.document_element();
  const QList<album::AlbumRecord> products = bundledProducts();
  ASSERT_EQ(products.size(), 6);
  // The catalogue lists COUNT, then INDEX1..INDEXn. Page counts are 2 × spreads − 1, for example 8
  // spreads → 15 and 36 → 71.
  ASSERT_EQ(root.child("COUNT").text().as_int(), products.size());
  bool sawPortrait = false;
  for (int n = 1; n <= products.size(); ++n) {
    const pugi::xml_node entry = root.child(("INDEX" + std::to_string(n)).c_str());
    ASSERT_TRUE(entry) << n;
    const int id = entry.child("ProductID").text().as_int();
    // Products are looked up by id, so the INDEX order need not follow the file order.
    const auto it = std::find_if(products.begin(), products.end(),
                                 [&](const album::AlbumRecord& p) { return p.ProductId == id; });
    ASSERT_NE(it, products.end()) << id;
    EXPECT_EQ(QString::fromUtf8(entry.child("title").text().get()), it->Name);
    EXPECT_EQ(entry.child("MinPagecount").text().as_int(), 2 * it->MinPage - 1);
    EXPECT_EQ(entry.child("MaxPagecount").text().as_int(), 2 * it->MaxPage - 1);
    if (id == 3002) {
      // data/products/3002.product: 8 to 36 spreads.
      EXPECT_EQ(entry.child("MinPagecount").text().as_int(), 15);
      EXPECT_EQ(entry.child("MaxPagecount").text().as_int(), 71);
      sawPortrait = true;
    }
  }
  EXPECT_TRUE(sawPortrait);
}

TEST_F(HostTest, ProductDescriptionNamesDownloadableSoundTemplates) {
  auto viaPage = http->Get("/makeonelikethis.aspx?id=3002");
  auto viaPath = http->Get("/product/3002.xml");
  ASSERT_TRUE(viaPage);
  ASSERT_TRUE(viaPath);
  ASSERT_EQ(viaPage->status, 200);
  // The page route and the /product/<id>.xml route must serve identical documents.
  EXPECT_EQ(viaPage->body, viaPath->body);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(viaPage->body.c_str()));
  const pugi::xml_node info = doc.child("AlbumInfo");
  ASSERT_TRUE(info);
  EXPECT_STREQ(info.child("AlbumID").text().get(), "3002");
  EXPECT_GT(info.child("ALbumWidth").text().as_int(), 0);
  const int spreads = info.child("ALbumPageCount").text().as_int();
  ASSERT_GT(spreads, 2);
  int seen = 0;
  int templatesSeen = 0;
  for (const pugi::xml_node spread : info.child("TempLates").children()) {
    ++seen;
    for (const char* side : {"0", "1"}) {
      const std::string id = spread.child((std::string("TemplateID") + side).c_str()).text().get();
      const std::string url = spread.child((std::string("TemplateDownloadUrl") + side).c_str()).text().get();
      if (id.empty()) {  // the flyleaf's left side has no template
        EXPECT_TRUE(url.empty());
        continue;
      }
      ++templatesSeen;
      // Download URLs are absolute on this host. They are fetched by path only, must equal the
      // bundled file byte for byte, and must pass the same magic and CRC check as the bundled
      // templates.
      EXPECT_EQ(url, host.baseUrl().toStdString() + "/template/" + id + ".tpt");
      auto file = http->Get(QUrl(QString::fromStdString(url)).path().toStdString().c_str());
      ASSERT_TRUE(file);
      ASSERT_EQ(file->status, 200) << url;
      const QByteArray bytes = QByteArray::fromStdString(file->body);
      EXPECT_EQ(bytes, readFile(appFile(QStringLiteral("Data/template/") + QString::fromStdString(id) +
                                        QStringLiteral(".tpt"))));
      ASSERT_GT(bytes.size(), 44);
      EXPECT_TRUE(bytes.startsWith("TPLT"));
      EXPECT_EQ(bytes.mid(4, 4), le32(static_cast<int>(templates::TemplateChecksum(bytes))));
    }
  }
  // There is one TempLates child per spread. At least 2 × spreads − 1 templates appear, because
  // only the flyleaf's left side may be empty.
  EXPECT_EQ(seen, spreads);
  EXPECT_GE(templatesSeen, 2 * spreads - 1);
}

TEST_F(HostTest, SamplePageLinksEveryProductAndItsPicture) {
  auto all = http->Get("/sf_sample.htm?sf=1");
  ASSERT_TRUE(all);
  ASSERT_EQ(all->status, 200);
  const QList<album::AlbumRecord> products = bundledProducts();
  const std::string authority = QUrl(host.baseUrl()).authority().toStdString();
  for (const album::AlbumRecord& p : products) {
    const std::string id = std::to_string(p.ProductId);
    EXPECT_NE(all->body.find("vtl://" + authority + "/makeonelikethis.aspx?id=" + id), std::string::npos) << id;
    EXPECT_NE(all->body.find("/preview/" + id + ".jpg"), std::string::npos) << id;
    EXPECT_EQ(all->body.find("约 0 张照片"), std::string::npos) << id;
    auto picture = http->Get(("/preview/" + id + ".jpg").c_str());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Type").rfind("image/", 0), 0u);
  }
  // data/products/3002.product: 8 to 36 spreads, 79 photos.
  EXPECT_NE(all->body.find("15–71 页 · 约 79 张照片"), std::string::npos);
  auto square = http->Get("/sf_sample.htm?sf=1&size=1");
  ASSERT_TRUE(square);
  for (const album::AlbumRecord& p : products) {
    // Matching id="<n>" with its closing quote stops one id from matching inside a longer one, for
    // example 300 inside 3002.
    const bool listed = square->body.find("id=" + std::to_string(p.ProductId) + "\"") != std::string::npos;
    EXPECT_EQ(listed, p.Size == 1) << p.ProductId;
  }
  for (const char* page : {"/dialog_1.htm?sf=1", "/New_products.aspx?sf=1", "/", "/registe.aspx"}) {
    auto r = http->Get(page);
    ASSERT_TRUE(r) << page;
    EXPECT_EQ(r->status, 200) << page;
    // Each page's Content-Type must be exactly this string, charset included.
    EXPECT_EQ(r->get_header_value("Content-Type"), "text/html; charset=utf-8") << page;
  }
}

TEST_F(HostTest, UpdateInformationComesFromTheSettings) {
  auto r = http->Get("/softwareconnect.ashx?id=0");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200);
  // The defaults are version 1.2 and no forced update.
  EXPECT_EQ(r->body, "<root><version>1.2</version><masterupdate>0</masterupdate></root>");

  HostStorage otherStorage;
  HostProcess other(otherStorage);
  // A second host with its own storage takes the version from --set and the forced-update flag
  // from the environment.
  ASSERT_TRUE(other.start({QStringLiteral("--set"), QStringLiteral("latest-version=1.3")},
                          {QStringLiteral("FOLIMORA_HOST_MANDATORY_UPDATE=1")}))
      << other.output().toStdString();
  auto newer = other.client()->Get("/softwareconnect.ashx?id=0");
  ASSERT_TRUE(newer);
  EXPECT_EQ(newer->body, "<root><version>1.3</version><masterupdate>1</masterupdate></root>");
}

TEST_F(HostTest, TheScrambleKeyIsASetting) {
  HostStorage otherStorage;
  // The second storage may also lack a PostgreSQL cluster; the test then skips.
  if (!otherStorage.skipReason().isEmpty()) GTEST_SKIP();
  HostProcess other(otherStorage);
  ASSERT_TRUE(other.start({}, {QStringLiteral("FOLIMORA_HOST_SCRAMBLE_KEY=a key of our own")}))
      << other.output().toStdString();
  const QString name = UniqueName(QStringLiteral("frank"));
  auto c = other.client();
  auto reg = c->Post("/registe.aspx", FormBody(name, QStringLiteral("password1"), QStringLiteral("password1")),
                     "application/x-www-form-urlencoded");
  ASSERT_TRUE(reg);
  ASSERT_EQ(reg->status, 200);
  auto right = PostLogin(*c, online::LoginRequestBody(QStringLiteral("a key of our own"), name, QStringLiteral("password1")));
  auto builtIn = PostLogin(*c, online::LoginRequestBody(kKey, name, QStringLiteral("password1")));
  ASSERT_TRUE(right);
  ASSERT_TRUE(builtIn);
  // Only a login scrambled with the configured key succeeds; the built-in key gives "false".
  EXPECT_EQ(right->body, "true");
  EXPECT_EQ(builtIn->body, "false");
}

TEST_F(HostTest, AddUserReadsThePasswordFromStandardInput) {
  const QString name = UniqueName(QStringLiteral("grace"));
  // --add-user takes the password as a line from standard input.
  EXPECT_EQ(host.runOnce({QStringLiteral("--add-user"), name}, "from-stdin-1\n"), 0) << host.output().toStdString();
  EXPECT_EQ(login(name, QStringLiteral("from-stdin-1")), "true");
  // The same name a second time and a too-short password both exit with a nonzero code.
  EXPECT_NE(host.runOnce({QStringLiteral("--add-user"), name}, "another-one\n"), 0);
  EXPECT_NE(host.runOnce({QStringLiteral("--add-user"), UniqueName(QStringLiteral("h"))}, "short\n"), 0);
  // The password must never reach the program's output.
  EXPECT_FALSE(host.output().contains(QStringLiteral("from-stdin-1")));
}

TEST_F(HostTest, MigrationsBringTheSchemaUpToDateOnce) {
  QSqlDatabase db = storage.open();
  ASSERT_TRUE(db.isOpen());
  QSqlQuery version(db);
  ASSERT_TRUE(version.exec(QStringLiteral("SELECT version FROM schema_version")));
  ASSERT_TRUE(version.next());
  // schema_version holds a single row equal to the code's latest version, which is 2.
  EXPECT_EQ(version.value(0).toInt(), service::HostDatabase::latestSchemaVersion());
  EXPECT_EQ(version.value(0).toInt(), 2);
  EXPECT_FALSE(version.next());  // one row, however often the host started
  // A second start on the same database keeps what is there.
  const QString name = UniqueName(QStringLiteral("ivan"));
  registerUser(name, QStringLiteral("password1"));
  // After a restart the earlier user still logs in. The client is recreated because the new
  // process reports a new port.
  host.stop();
  ASSERT_TRUE(host.start()) << host.output().toStdString();
  http = host.client();
  EXPECT_EQ(login(name, QStringLiteral("password1")), "true");
}

}  // namespace
}  // namespace vtl::test
