// The cart package, the cart and order pages and the price pages against the
// real host, on SQLite and on PostgreSQL. Prices come from a price file of
// the test's own.
#include "upload_client.h"

#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

namespace vtl::test {
namespace {

// Square albums: 20 and 21 numbered pages cost differently.
constexpr char kPrices[] = "# test prices\n1 20 100.00\n1 21 105.50\n0 21 77.00\n";

// Each test gets its own storage, a host started with the test's price file, and one HTTP client.
// Shoppers carry their own session cookie: uploadAndAdd captures it, and get/post send it back.
class CartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skips before anything starts when PostgreSQL was requested but is unavailable.
    if (!storage.skipReason().isEmpty()) GTEST_SKIP() << storage.skipReason().toStdString();
    // The prices come from kPrices through "--set price-file=<path>", so the amounts shown on the
    // pages are predictable.
    const QString prices = folder.write(QStringLiteral("prices.txt"), kPrices);
    ASSERT_TRUE(host.start({QStringLiteral("--set"), QStringLiteral("price-file=") + prices}))
        << host.output().toStdString();
    // The client is made only after start, because it needs the port the host reported.
    http = host.client();
  }

  struct Shopper {
    QString name;
    QString ticket;
    QString cookie;  // "folimora_session=..." once the cart was reached
  };

  // UniqueName keeps shoppers apart across tests that share a PostgreSQL cluster. Every shopper's
  // password is "password1", which the web login test relies on.
  Shopper shopper(const QString& stem) {
    Shopper s;
    s.name = UniqueName(stem);
    s.ticket = RegisterAndLogIn(*http, s.name, QStringLiteral("password1"));
    return s;
  }

  // Uploads an album of the shopper's and puts it into the cart; the cart answer.
  httplib::Result uploadAndAdd(Shopper& s, UploadBook book) {
    // Stamping the shopper's name on the book makes the package's user match the ticket. A
    // mismatch is refused with 400, as the refusal cases show.
    book.user = s.name;
    UploadClient client(*http, s.ticket);
    const QByteArray file = UploadFile(book);
    auto finished = client.uploadWhole(file);
    // EXPECT is used here rather than ASSERT, because gtest's ASSERT returns from the function and
    // this function must return a Result.
    EXPECT_TRUE(finished && finished->status == 200);
    book.md5 = Md5Hex(file).toUpper();  // the program may send its digest in capitals
    auto r = client.addToCart(CartPackage(book, TestJpeg(qRgb(10, 120, 200))));
    if (r && r->has_header("Set-Cookie")) {
      // Keeps only "name=value" before the first ';', dropping attributes such as Path, so it can
      // be sent back as a Cookie header. If an answer sets no cookie, the earlier one stays.
      s.cookie = QString::fromStdString(r->get_header_value("Set-Cookie")).section(QLatin1Char(';'), 0, 0);
    }
    return r;
  }

  httplib::Result get(const Shopper& s, const std::string& path) {
    // The cookie is passed with each request, so the one shared client can act as any shopper;
    // with an empty cookie the request is anonymous.
    return http->Get(path.c_str(), httplib::Headers{{"Cookie", s.cookie.toStdString()}});
  }
  httplib::Result post(const Shopper& s, const std::string& path, const std::string& form) {
    return http->Post(path.c_str(), httplib::Headers{{"Cookie", s.cookie.toStdString()}}, form,
                      "application/x-www-form-urlencoded");
  }

  // Returns the first 64-hex-digit hidden "token" value on the page, or an empty string when there
  // is none, because captured(1) of a failed match is empty.
  static std::string formToken(const std::string& page) {
    const QRegularExpression token(QStringLiteral("name=\"token\" value=\"([0-9a-f]{64})\""));
    return token.match(QString::fromStdString(page)).captured(1).toStdString();
  }
  // Collects every 32-hex-digit "entry" value in page order, one per cart row. An empty list means
  // an empty cart.
  static QStringList entryIds(const std::string& page) {
    const QRegularExpression entry(QStringLiteral("name=\"entry\" value=\"([0-9a-f]{32})\""));
    QStringList ids;
    for (auto it = entry.globalMatch(QString::fromStdString(page)); it.hasNext();) ids << it.next().captured(1);
    return ids;
  }

  // Members are destroyed in reverse order: the client first, then the host is stopped, then the
  // storage drops its database, then the folder goes. host is declared after storage because it
  // keeps a reference to it.
  TestFolder folder;
  HostStorage storage;
  HostProcess host{storage};
  std::unique_ptr<httplib::Client> http;
};

TEST_F(CartTest, ACompletedUploadGoesIntoTheCartWithItsPrice) {
  Shopper ann = shopper(QStringLiteral("ann"));
  // The album name holds markup and an ampersand so the cart page's escaping can be checked.
  auto added = uploadAndAdd(ann, {QString(), QStringLiteral("<b>夏天</b> & 海"), 1, 11});
  ASSERT_TRUE(added);
  ASSERT_EQ(added->status, 303) << added->body;
  // Success is a 303 redirect to the cart, and it sets the session cookie.
  EXPECT_EQ(added->get_header_value("Location"), "/cart.aspx");
  const std::string cookie = added->get_header_value("Set-Cookie");
  for (const char* attribute : {"HttpOnly", "SameSite=Lax", "Path=/"}) {
    EXPECT_NE(cookie.find(attribute), std::string::npos) << cookie;
  }
  auto cart = get(ann, "/cart.aspx");
  ASSERT_TRUE(cart);
  ASSERT_EQ(cart->status, 200);
  // 11 spreads are 21 numbered pages; the name is shown escaped.
  EXPECT_NE(cart->body.find("&lt;b&gt;夏天&lt;/b&gt; &amp; 海"), std::string::npos);
  // The raw markup must not appear anywhere on the page.
  EXPECT_EQ(cart->body.find("<b>夏天"), std::string::npos);
  // 11 spreads give 2 × 11 − 1 = 21 pages, which matches the kPrices line "1 21 105.50" for size
  // 1.
  EXPECT_NE(cart->body.find("<td class=\"pages\">21</td>"), std::string::npos);
  EXPECT_NE(cart->body.find("<td class=\"price\">¥105.50</td>"), std::string::npos);
  const QStringList ids = entryIds(cart->body);
  ASSERT_EQ(ids.size(), 1);
  // The cover is served under the entry id with the shopper's cookie; FF D8 is the JPEG
  // start-of-image marker.
  auto cover = get(ann, "/cover/" + ids[0].toStdString() + ".jpg");
  ASSERT_TRUE(cover);
  EXPECT_EQ(cover->status, 200);
  EXPECT_EQ(cover->body.substr(0, 2), "\xFF\xD8");

  // The same upload again stays one entry; a 10-spread album costs the 19-page price (none here).
  ASSERT_EQ(uploadAndAdd(ann, {QString(), QStringLiteral("<b>夏天</b> & 海"), 1, 11})->status, 303);
  ASSERT_EQ(uploadAndAdd(ann, {QString(), QStringLiteral("十页"), 1, 10})->status, 303);
  cart = get(ann, "/cart.aspx");
  // Two entries: the repeated upload did not add a row, and the ten-spread album did.
  EXPECT_EQ(entryIds(cart->body).size(), 2);
  // 10 spreads give 19 pages, and kPrices has no size-1 row for 19, so the page shows its no-price
  // text.
  EXPECT_NE(cart->body.find("暂无报价"), std::string::npos);
  EXPECT_EQ(cart->body.find("提交订单"), std::string::npos);  // no order without every price
}

TEST_F(CartTest, TheCartRefusesWhatItCannotVouchFor) {
  Shopper ann = shopper(QStringLiteral("ann"));
  Shopper bob = shopper(QStringLiteral("bob"));
  // An empty book lets uploadAndAdd fill in only the user. annFile is built from the same default
  // book, so its digest names what Ann uploaded.
  ASSERT_EQ(uploadAndAdd(ann, {})->status, 303);
  const QByteArray annFile = UploadFile({ann.name});
  const QByteArray cover = TestJpeg(qRgb(1, 2, 3));
  struct Case {
    const char* what;
    QString ticket;
    QByteArray package;
    int status;
  };
  // Each case pairs a ticket and a package with its expected status: 401 without a ticket, 404 for
  // a digest the ticket's user does not own, and 400 for malformed or mismatched packages.
  const Case cases[] = {
      {"no ticket", QString(), CartPackage({ann.name, {}, 1, 11, 2000, Md5Hex(annFile)}, cover), 401},
      {"unknown digest", ann.ticket, CartPackage({ann.name, {}, 1, 11, 2000, QString(32, QLatin1Char('c'))}, cover), 404},
      {"no digest", ann.ticket, CartPackage({ann.name}, cover), 400},
      // Bob names Ann's upload: to him it does not exist.
      {"another user's digest", bob.ticket, CartPackage({bob.name, {}, 1, 11, 2000, Md5Hex(annFile)}, cover), 404},
      {"information of another user", bob.ticket, CartPackage({ann.name, {}, 1, 11, 2000, Md5Hex(annFile)}, cover), 400},
      {"cover not a JPEG", ann.ticket, CartPackage({ann.name, {}, 1, 11, 2000, Md5Hex(annFile)}, "GIF89a..."), 400},
      {"bytes after the cover", ann.ticket, CartPackage({ann.name, {}, 1, 11, 2000, Md5Hex(annFile)}, cover) + "x", 400},
  };
  for (const Case& c : cases) {
    // A fresh UploadClient for each case carries that case's ticket; an empty QString sends none.
    UploadClient client(*http, c.ticket);
    auto r = client.addToCart(c.package);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->status, c.status) << c.what;
    // A refused add must not start a session and must still answer with an HTML page.
    EXPECT_FALSE(r->has_header("Set-Cookie")) << c.what;
    EXPECT_NE(r->get_header_value("Content-Type").find("text/html"), std::string::npos) << c.what;
  }
  // Nothing was added to either cart.
  EXPECT_EQ(entryIds(get(ann, "/cart.aspx")->body).size(), 1);
}

TEST_F(CartTest, NobodySeesOrChangesAnotherUsersCart) {
  Shopper ann = shopper(QStringLiteral("ann"));
  Shopper bob = shopper(QStringLiteral("bob"));
  ASSERT_EQ(uploadAndAdd(ann, {QString(), QStringLiteral("安的相册")})->status, 303);
  ASSERT_EQ(uploadAndAdd(bob, {QString(), QStringLiteral("鲍勃的相册"), 1, 11, 2100})->status, 303);
  const std::string annCart = get(ann, "/cart.aspx")->body;
  const std::string bobCart = get(bob, "/cart.aspx")->body;
  // value(0) gives an empty string instead of failing when there are no rows, and the ASSERT below
  // turns that into a clear failure.
  const QString annEntry = entryIds(annCart).value(0);
  ASSERT_FALSE(annEntry.isEmpty());
  EXPECT_EQ(bobCart.find("安的相册"), std::string::npos);
  EXPECT_NE(bobCart.find("鲍勃的相册"), std::string::npos);
  EXPECT_FALSE(entryIds(bobCart).contains(annEntry));

  // Both another user's cookie and no cookie get 404, so a cover that is not the requester's is
  // treated as absent, not as forbidden.
  EXPECT_EQ(get(bob, "/cover/" + annEntry.toStdString() + ".jpg")->status, 404);
  EXPECT_EQ(http->Get(("/cover/" + annEntry.toStdString() + ".jpg").c_str())->status, 404);
  // Bob uses a valid token from his own cart page; the entry is still not found for him.
  auto removeByBob = post(bob, "/cart_remove.aspx", "entry=" + annEntry.toStdString() + "&token=" + formToken(bobCart));
  ASSERT_TRUE(removeByBob);
  EXPECT_EQ(removeByBob->status, 404);
  // Ann's own session with a token not hers is refused too.
  auto badToken = post(ann, "/cart_remove.aspx", "entry=" + annEntry.toStdString() + "&token=" + formToken(bobCart));
  ASSERT_TRUE(badToken);
  // A token from another session is refused with 403, and Ann's entry survives it.
  EXPECT_EQ(badToken->status, 403);
  EXPECT_EQ(entryIds(get(ann, "/cart.aspx")->body), QStringList{annEntry});

  // Ann orders; the order is hers alone.
  auto ordered = post(ann, "/order.aspx", "token=" + formToken(annCart));
  ASSERT_TRUE(ordered);
  ASSERT_EQ(ordered->status, 303) << ordered->body;
  // A placed order redirects to the orders page.
  EXPECT_EQ(ordered->get_header_value("Location"), "/orders.aspx");
  const std::string annOrders = get(ann, "/orders.aspx")->body;
  EXPECT_NE(annOrders.find("安的相册"), std::string::npos);
  EXPECT_NE(annOrders.find("¥105.50"), std::string::npos);
  EXPECT_NE(annOrders.find("已提交"), std::string::npos);
  EXPECT_EQ(get(bob, "/orders.aspx")->body.find("安的相册"), std::string::npos);
  // Ordering empties only Ann's cart; Bob's entry stays.
  EXPECT_TRUE(entryIds(get(ann, "/cart.aspx")->body).isEmpty());
  EXPECT_EQ(entryIds(get(bob, "/cart.aspx")->body).size(), 1);
  // Ann removes nothing that is gone; an empty cart gives no order.
  EXPECT_EQ(post(ann, "/cart_remove.aspx", "entry=" + annEntry.toStdString() + "&token=" + formToken(annCart))->status, 404);
  // An order from an empty cart is refused with 400.
  EXPECT_EQ(post(ann, "/order.aspx", "token=" + formToken(annCart))->status, 400);
  // Bob removes his own.
  auto removed = post(bob, "/cart_remove.aspx", "entry=" + entryIds(bobCart).value(0).toStdString() + "&token=" + formToken(bobCart));
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->status, 303);
  EXPECT_TRUE(entryIds(get(bob, "/cart.aspx")->body).isEmpty());
}

TEST_F(CartTest, TheWebLoginOpensTheCart) {
  Shopper ann = shopper(QStringLiteral("ann"));
  auto anonymous = http->Get("/cart.aspx");
  ASSERT_TRUE(anonymous);
  EXPECT_EQ(anonymous->status, 200);
  // Without a session the cart page is still 200, but it shows the web login form.
  EXPECT_NE(anonymous->body.find("action=\"/login.aspx\""), std::string::npos);
  // Changing a cart without a session is 401.
  EXPECT_EQ(http->Post("/cart_remove.aspx", "entry=x&token=y", "application/x-www-form-urlencoded")->status, 401);
  auto wrong = http->Post("/login.aspx", FormBody(ann.name, QStringLiteral("password2"), {}).substr(0),
                          "application/x-www-form-urlencoded");
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->status, 401);
  EXPECT_FALSE(wrong->has_header("Set-Cookie"));
  // The name is sent in upper case and still logs in, so web login matches names regardless of
  // letter case.
  auto right = http->Post("/login.aspx", "name=" + QUrl::toPercentEncoding(ann.name.toUpper()).toStdString() + "&password=password1",
                          "application/x-www-form-urlencoded");
  ASSERT_TRUE(right);
  EXPECT_EQ(right->status, 303);
  // The web login's cookie is used on its own; no upload happened, so the cart is empty.
  ann.cookie = QString::fromStdString(right->get_header_value("Set-Cookie")).section(QLatin1Char(';'), 0, 0);
  auto cart = get(ann, "/cart.aspx");
  EXPECT_NE(cart->body.find("购物车是空的"), std::string::npos);
}

TEST_F(CartTest, PricePagesCountNumberedPages) {
  struct Case {
    const char* path;
    int status;
    const char* shows;
  };
  // The no-album page takes (pages + 1) / 2 as "page", so only whole or half numbers from 1 up are
  // accepted. Non-numbers, an empty value, 0, negatives, exponent forms, two decimal points, 600
  // and size 3 are all 400.
  const Case cases[] = {
      // The no-album page sends (pages + 1) / 2: 10.5 for 20 pages, 11 for 21.
      {"/Pro_Pricenoparam.aspx?size=1&page=10.5", 200, "¥100.00"},
      {"/Pro_Pricenoparam.aspx?size=1&page=11", 200, "¥105.50"},
      {"/Pro_Pricenoparam.aspx?size=0&page=11", 200, "¥77.00"},
      {"/Pro_Pricenoparam.aspx?size=2&page=11", 200, "暂无报价"},
      // The album page sends the spread count: 11 spreads are 21 pages.
      {"/Pro_Price.aspx?size=1&page=11", 200, "<td class=\"pages\">21</td>"},
      {"/Pro_Pricenoparam.aspx?size=1&page=10.5", 200, "<td class=\"pages\">20</td>"},
      {"/Pro_Pricenoparam.aspx?size=1&page=abc", 400, nullptr},
      {"/Pro_Pricenoparam.aspx?size=1&page=", 400, nullptr},
      {"/Pro_Pricenoparam.aspx?size=1&page=0", 400, nullptr},
      {"/Pro_Pricenoparam.aspx?size=1&page=-3", 400, nullptr},
      {"/Pro_Pricenoparam.aspx?size=1&page=1e3", 400, nullptr},
      {"/Pro_Pricenoparam.aspx?size=1&page=10.5.1", 400, nullptr},
      {"/Pro_Pricenoparam.aspx?size=1&page=600", 400, nullptr},
      {"/Pro_Pricenoparam.aspx?size=3&page=11", 400, nullptr},
      {"/Pro_Price.aspx?page=11", 400, nullptr},
  };
  // Each path is fetched without a session; the page text is checked only when the case gives one.
  for (const Case& c : cases) {
    auto r = http->Get(c.path);
    ASSERT_TRUE(r) << c.path;
    EXPECT_EQ(r->status, c.status) << c.path;
    if (c.shows) {
      EXPECT_NE(r->body.find(c.shows), std::string::npos) << c.path << r->body;
    }
  }
  const QByteArray cover = TestJpeg(qRgb(250, 200, 10));
  // The raw JPEG bytes are posted as the body, and the page shows them as a base64 data URI next
  // to the price.
  auto withCover = http->Post("/Pro_Price.aspx?size=1&page=11", cover.toStdString(), "application/x-www-form-urlencoded");
  ASSERT_TRUE(withCover);
  EXPECT_EQ(withCover->status, 200);
  EXPECT_NE(withCover->body.find("data:image/jpeg;base64," + cover.toBase64().toStdString()), std::string::npos);
  EXPECT_NE(withCover->body.find("¥105.50"), std::string::npos);
  // Bytes that only start with the JPEG marker still get the price page, but without an image.
  auto notAPicture = http->Post("/Pro_Price.aspx?size=1&page=11", "\xFF\xD8garbage", "application/octet-stream");
  ASSERT_TRUE(notAPicture);
  EXPECT_EQ(notAPicture->status, 200);
  EXPECT_EQ(notAPicture->body.find("data:image"), std::string::npos);
}

}  // namespace
}  // namespace vtl::test
