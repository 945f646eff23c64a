/*
 * Renders the cart, login, order and price pages. Each builds a body, escapes outside text and
 * hands the body to StandardPage. The cart page adds up prices and offers the order form only when
 * every entry has a price. Every state-changing form carries the session's form token in a hidden
 * field, for the routes to compare.
 */
#include "service/shop_pages.h"

#include "service/html_pages.h"

#include <QDateTime>

namespace vtl::service {
namespace {

// A missing price shows a placeholder instead of an amount.
QString priceText(std::optional<qint64> cents) {
  return cents ? HtmlEscape(FormatPrice(*cents)) : QStringLiteral("暂无报价");
}

// The token is escaped because it sits in a quoted attribute.
QString tokenField(const QString& token) {
  return QStringLiteral("<input type=\"hidden\" name=\"token\" value=\"") + HtmlEscape(token) + QStringLiteral("\">");
}

QString navigation() {
  return QStringLiteral("<p><a href=\"/cart.aspx\">购物车</a> · <a href=\"/orders.aspx\">我的订单</a> · "
                        "<a href=\"/\">首页</a></p>");
}

}  // namespace

QString CartPage(const QString& userName, const QList<PricedEntry>& entries, const QString& formToken) {
  QString body = QStringLiteral("<h1>购物车</h1><p>") + HtmlEscape(userName) + QStringLiteral("，你好。</p>") + navigation();
  if (entries.isEmpty()) {
    body += QStringLiteral("<p>购物车是空的。在 Folimora 中预览相册并点击上传，相册就会放进这里。</p>");
    return StandardPage(QStringLiteral("购物车"), body);
  }
  body += QStringLiteral("<table><tr><th>封面</th><th>相册</th><th>尺寸</th><th>页数</th><th>价格</th><th></th></tr>");
  // The total is shown only when allPriced stays true; one unpriced entry hides it and the order
  // button.
  qint64 total = 0;
  bool allPriced = true;
  for (const PricedEntry& p : entries) {
    const CartEntry& e = p.entry;
    if (p.priceCents) {
      total += *p.priceCents;
    } else {
      allPriced = false;
    }
    // %1, the escaped entry id, names both the cover image path and the hidden "entry" field of
    // the remove form.
    body += QStringLiteral("<tr><td><img src=\"/cover/%1.jpg\" alt=\"%2\"></td><td class=\"album\">%2</td><td>%3</td>"
                           "<td class=\"pages\">%4</td><td class=\"price\">%5</td><td>"
                           "<form method=\"post\" action=\"/cart_remove.aspx\">%6"
                           "<input type=\"hidden\" name=\"entry\" value=\"%1\">"
                           "<button type=\"submit\">删除</button></form></td></tr>")
                .arg(HtmlEscape(e.id), HtmlEscape(e.albumName), HtmlEscape(SizeClassName(e.sizeClass)),
                     QString::number(e.pages()), priceText(p.priceCents), tokenField(formToken));
  }
  body += QStringLiteral("</table>");
  // Example: entries of 12850 and 9900 cents show a total of "¥227.50" and an order button.
  if (allPriced) {
    body += QStringLiteral("<p>合计：<span class=\"total\">") + HtmlEscape(FormatPrice(total)) +
            QStringLiteral("</span></p><form method=\"post\" action=\"/order.aspx\">") + tokenField(formToken) +
            QStringLiteral("<button type=\"submit\">提交订单</button></form>");
  } else {
    body += QStringLiteral("<p class=\"message\">有的相册暂无报价，暂时不能下单，请联系客服。</p>");
  }
  return StandardPage(QStringLiteral("购物车"), body);
}

QString LoginPage(const QString& name, const QString& message) {
  QString body = QStringLiteral("<h1>登录</h1>");
  if (!message.isEmpty()) body += QStringLiteral("<p class=\"message\">") + HtmlEscape(message) + QStringLiteral("</p>");
  body += QStringLiteral(
              "<form method=\"post\" action=\"/login.aspx\" accept-charset=\"utf-8\">"
              "<label>用户名 <input name=\"name\" maxlength=\"32\" required value=\"") +
          HtmlEscape(name) +
          QStringLiteral("\"></label><label>密码 <input name=\"password\" type=\"password\" maxlength=\"64\" required>"
                         "</label><button type=\"submit\">登录</button></form>"
                         "<p>还没有账号？<a href=\"/registe.aspx\">注册</a></p>");
  return StandardPage(QStringLiteral("登录"), body);
}

QString OrdersPage(const QString& userName, const QList<Order>& orders) {
  QString body = QStringLiteral("<h1>我的订单</h1><p>") + HtmlEscape(userName) + QStringLiteral("，你好。</p>") + navigation();
  if (orders.isEmpty()) {
    body += QStringLiteral("<p>还没有订单。</p>");
    return StandardPage(QStringLiteral("我的订单"), body);
  }
  body += QStringLiteral("<table><tr><th>订单号</th><th>时间</th><th>相册</th><th>合计</th><th>状态</th></tr>");
  for (const Order& o : orders) {
    QStringList albums;
    for (const OrderItem& item : o.items) {
      // The arguments fill only the bracketed template. The escaped album name is prepended
      // afterwards, so any "%1" inside a name is never substituted.
      albums << HtmlEscape(item.albumName) + QStringLiteral("（%1，%2 页，%3）")
                                                .arg(HtmlEscape(SizeClassName(item.sizeClass)))
                                                .arg(item.pages)
                                                .arg(HtmlEscape(FormatPrice(item.priceCents)));
    }
    // The order id is cut to its first 12 characters and upper-cased. fromSecsSinceEpoch gives
    // local time, so the time is shown in the host's time zone.
    body += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td class=\"status\">%5</td></tr>")
                .arg(HtmlEscape(o.id.left(12).toUpper()),
                     HtmlEscape(QDateTime::fromSecsSinceEpoch(o.createdAt).toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                     albums.join(QStringLiteral("<br>")), HtmlEscape(FormatPrice(o.totalCents)), HtmlEscape(o.status));
  }
  body += QStringLiteral("</table>");
  return StandardPage(QStringLiteral("我的订单"), body);
}

QString PricePage(int sizeClass, int numberedPages, std::optional<qint64> priceCents, const QByteArray& coverJpeg) {
  QString body = QStringLiteral("<h1>相册价格</h1>");
  // The cover is embedded as a base64 data address, so the page needs no separate image request.
  if (!coverJpeg.isEmpty()) {
    body += QStringLiteral("<p><img class=\"cover\" style=\"max-width:320px\" alt=\"封面\" src=\"data:image/jpeg;base64,") +
            QString::fromLatin1(coverJpeg.toBase64()) + QStringLiteral("\"></p>");
  }
  body += QStringLiteral("<table><tr><th>尺寸</th><td>%1</td></tr><tr><th>页数</th><td class=\"pages\">%2</td></tr>"
                         "<tr><th>价格</th><td class=\"price\">%3</td></tr></table>")
              .arg(HtmlEscape(SizeClassName(sizeClass)), QString::number(numberedPages), priceText(priceCents));
  return StandardPage(QStringLiteral("相册价格"), body);
}

}  // namespace vtl::service
