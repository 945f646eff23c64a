/*
 * Registers the shop's HTTP routes: adding an uploaded album to the cart, showing and changing the
 * cart, web login, covers, orders and price pages. The desktop program's add-to-cart call proves
 * the user with an upload ticket header, then starts a web session. Browser pages find the session
 * from the request, and POSTs that change state go through formSession, which also compares the
 * hidden form token. Each handler answers with an HTML page, an error page or a 303 redirect.
 */
#include "service/shop_routes.h"

#include "album/upload_package.h"
#include "service/html_pages.h"
#include "service/request_parsing.h"
#include "service/secret_token.h"
#include "service/shop_pages.h"
#include "service/upload_routes.h"

#include <httplib.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace vtl::service {
namespace {

constexpr char kHtml[] = "text/html; charset=utf-8";

void sendHtml(httplib::Response& response, int status, const QString& html) {
  response.status = status;
  // toStdString gives UTF-8, which matches the charset declared in kHtml.
  response.set_content(html.toStdString(), kHtml);
}

void refuse(httplib::Response& response, int status, const QString& reason) {
  sendHtml(response, status, ErrorPage(status, reason));
}

// 303 makes the browser follow a POST with a GET on the new path.
void redirect(httplib::Response& response, const char* path) {
  response.status = 303;
  response.set_header("Location", path);
  response.set_content("", kHtml);
}

// Parses the whole body on each call. The first field with the name wins, and an unparsable body
// or a missing field gives empty text.
QString formField(const httplib::Request& request, const char* name) {
  const auto fields = ParseFormBody(QByteArray::fromStdString(request.body));
  if (!fields) return {};
  for (const auto& [key, value] : *fields) {
    if (key == QLatin1String(name)) return value;
  }
  return {};
}

// The session of a form POST whose token matches; otherwise answers and gives nothing.
std::optional<WebSession> formSession(WebSessions& sessions, const httplib::Request& request,
                                      httplib::Response& response) {
  const auto session = sessions.find(request);
  if (!session) {
    sendHtml(response, 401, LoginPage(QString(), QStringLiteral("请先登录")));
    return std::nullopt;
  }
  // Compared in constant time. A missing token field reads as empty text and is compared like any
  // other value.
  if (!SameSecret(formField(request, "token"), session->formToken)) {
    refuse(response, 403, QStringLiteral("表单已过期，请刷新页面后再试"));
    return std::nullopt;
  }
  return session;
}

// A picture the page can show: a JPEG whose header a reader understands.
bool showableJpeg(const QByteArray& bytes) {
  // A cheap check of the leading bytes comes before Qt's reader. canRead plus a valid size only
  // means the header was readable; the image is not decoded.
  if (!album::StartsLikeJpeg(bytes)) return false;
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "jpeg");
  return reader.canRead() && reader.size().isValid();
}

void addToCart(const ShopServices& s, const httplib::Request& request, httplib::Response& response) {
  // A missing header gives an empty ticket, which is refused without a lookup.
  const QString ticket = QString::fromStdString(request.get_header_value(kTicketHeader));
  const auto user = ticket.isEmpty() ? std::nullopt : s.tickets.holder(ticket);
  if (!user) return refuse(response, 401, QStringLiteral("登录已过期，请在 Folimora 中重新登录后上传"));
  QString error;
  const auto package = album::ReadCartPackage(QByteArray::fromStdString(request.body), &error);
  if (!package) return refuse(response, 400, QStringLiteral("相册信息不完整：") + error);
  const auto info = album::ParseUploadInfo(package->info);
  if (!info) return refuse(response, 400, QStringLiteral("相册信息无法读取"));
  // The package's user is trimmed and case-folded before comparison with the ticket's holder, so "
  // ABC " matches "abc".
  if (info->user.trimmed().toCaseFolded() != *user) {
    return refuse(response, 400, QStringLiteral("相册信息中的用户不是当前登录的用户"));
  }
  if (!IsLowerHex(info->md5.toLower(), 32)) return refuse(response, 400, QStringLiteral("相册信息缺少文件摘要"));
  // Only a finished upload by this user with this digest can go into the cart.
  const auto upload = s.uploads.findComplete(*user, info->md5);
  if (!upload) return refuse(response, 404, QStringLiteral("没有找到这本相册的上传文件，请重新上传"));
  if (!s.cart.add(*upload, package->cover)) return refuse(response, 503, QStringLiteral("暂时无法放入购物车，请稍后再试"));
  // A session is started only after the cart entry is stored, so the redirect lands on the user's
  // logged-in cart.
  if (!s.sessions.start(*user, response)) return refuse(response, 503, QStringLiteral("暂时无法放入购物车，请稍后再试"));
  redirect(response, "/cart.aspx");
}

void showCart(const ShopServices& s, const httplib::Request& request, httplib::Response& response) {
  const auto session = s.sessions.find(request);
  if (!session) return sendHtml(response, 200, LoginPage(QString(), QString()));
  QList<PricedEntry> priced;
  for (const CartEntry& e : s.cart.entries(session->nameKey)) {
    // Prices come from the current table on every view, so a newly loaded price file changes what
    // the cart shows.
    priced.append(PricedEntry{e, s.prices.price(e.sizeClass, e.pages())});
  }
  sendHtml(response, 200, CartPage(s.users.displayName(session->nameKey), priced, session->formToken));
}

void webLogin(const ShopServices& s, const httplib::Request& request, httplib::Response& response) {
  const QString name = formField(request, "name").trimmed();
  const QString password = formField(request, "password");
  // Empty fields are refused before any hashing. A wrong name and a wrong password get the same
  // message.
  if (name.isEmpty() || password.isEmpty() || !s.users.verify(name, password)) {
    return sendHtml(response, 401, LoginPage(name, QStringLiteral("用户名或密码错误")));
  }
  // The session is keyed by UserNameKey(name), the same key the cart and sessions use elsewhere.
  if (!s.sessions.start(UserNameKey(name), response)) {
    return sendHtml(response, 503, LoginPage(name, QStringLiteral("暂时无法登录，请稍后再试")));
  }
  redirect(response, "/cart.aspx");
}

void serveCover(const ShopServices& s, const httplib::Request& request, httplib::Response& response) {
  const auto session = s.sessions.find(request);
  // The cover is looked up only in the session's own cart. With no session, or an id unknown to
  // that cart, the answer is 404.
  const auto path = session ? s.cart.coverPath(session->nameKey, QString::fromStdString(request.matches[1]))
                            : std::nullopt;
  QFile file(path.value_or(QString()));
  if (!path || !file.open(QIODevice::ReadOnly)) return refuse(response, 404, QStringLiteral("没有这张图片"));
  const QByteArray bytes = file.readAll();
  // Covers belong to one user, so they are marked private and never stored by caches.
  response.set_header("Cache-Control", "private, no-store");
  response.set_content(bytes.constData(), static_cast<size_t>(bytes.size()), "image/jpeg");
}

void removeEntry(const ShopServices& s, const httplib::Request& request, httplib::Response& response) {
  const auto session = formSession(s.sessions, request, response);
  if (!session) return;
  if (!s.cart.remove(session->nameKey, formField(request, "entry"))) {
    return refuse(response, 404, QStringLiteral("购物车中没有这本相册"));
  }
  redirect(response, "/cart.aspx");
}

void placeOrder(const ShopServices& s, const httplib::Request& request, httplib::Response& response) {
  const auto session = formSession(s.sessions, request, response);
  if (!session) return;
  // Each of the four order results maps to its own redirect or status.
  switch (s.cart.placeOrder(session->nameKey)) {
    case OrderResult::Placed: return redirect(response, "/orders.aspx");
    case OrderResult::EmptyCart: return refuse(response, 400, QStringLiteral("购物车是空的"));
    case OrderResult::MissingPrice: return refuse(response, 409, QStringLiteral("有的相册暂无报价，暂时不能下单"));
    case OrderResult::Failed: return refuse(response, 503, QStringLiteral("暂时无法下单，请稍后再试"));
  }
}

void showOrders(const ShopServices& s, const httplib::Request& request, httplib::Response& response) {
  const auto session = s.sessions.find(request);
  if (!session) return sendHtml(response, 200, LoginPage(QString(), QString()));
  sendHtml(response, 200, OrdersPage(s.users.displayName(session->nameKey), s.cart.orders(session->nameKey)));
}

// Both price pages: the size class and a page value that gives numbered pages.
void showPrice(const ShopServices& s, const httplib::Request& request, httplib::Response& response,
               const QByteArray& cover) {
  const auto size = ParseSizeClass(QString::fromStdString(request.get_param_value("size")));
  if (!size) return refuse(response, 400, QStringLiteral("尺寸应为 0、1 或 2"));
  const auto pages = NumberedPagesFromPageValue(QString::fromStdString(request.get_param_value("page")));
  if (!pages) return refuse(response, 400, QStringLiteral("页数不正确"));
  // The cover appears only when it passes showableJpeg; otherwise the page is shown without a
  // picture.
  sendHtml(response, 200, PricePage(*size, *pages, s.prices.price(*size, *pages), showableJpeg(cover) ? cover : QByteArray()));
}

}  // namespace

// Every handler captures its own copy `s` of the services.
void AddShopRoutes(httplib::Server& server, ShopServices services) {
  const ShopServices s = services;
  server.Post("/Upload_ASHX/AddProToCart.ashx", [s](const httplib::Request& q, httplib::Response& r) { addToCart(s, q, r); });
  server.Get("/cart.aspx", [s](const httplib::Request& q, httplib::Response& r) { showCart(s, q, r); });
  server.Get("/login.aspx", [](const httplib::Request&, httplib::Response& r) {
    sendHtml(r, 200, LoginPage(QString(), QString()));
  });
  server.Post("/login.aspx", [s](const httplib::Request& q, httplib::Response& r) { webLogin(s, q, r); });
  // The pattern admits only 32 lower-case hex digits, which become request.matches[1] in
  // serveCover.
  server.Get(R"(/cover/([0-9a-f]{32})\.jpg)", [s](const httplib::Request& q, httplib::Response& r) { serveCover(s, q, r); });
  server.Post("/cart_remove.aspx", [s](const httplib::Request& q, httplib::Response& r) { removeEntry(s, q, r); });
  server.Post("/order.aspx", [s](const httplib::Request& q, httplib::Response& r) { placeOrder(s, q, r); });
  server.Get("/orders.aspx", [s](const httplib::Request& q, httplib::Response& r) { showOrders(s, q, r); });
  // A GET carries no cover; only the POST form passes its body as one.
  server.Get("/Pro_Price.aspx", [s](const httplib::Request& q, httplib::Response& r) { showPrice(s, q, r, {}); });
  server.Post("/Pro_Price.aspx", [s](const httplib::Request& q, httplib::Response& r) {
    showPrice(s, q, r, QByteArray::fromStdString(q.body));
  });
  server.Get("/Pro_Pricenoparam.aspx", [s](const httplib::Request& q, httplib::Response& r) { showPrice(s, q, r, {}); });
}

}  // namespace vtl::service
