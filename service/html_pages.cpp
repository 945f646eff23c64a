#include "service/html_pages.h"

#include <QUrl>

namespace vtl::service {
namespace {

// Indexed by size class 0 to 2; sizeName checks the range before it indexes.
const char* const kSizeNames[] = {"横款", "方款", "竖款"};

QString sizeName(int sizeClass) {
  // A class outside 0..2, such as -1 or 3, takes the generic name instead of indexing past the
  // array.
  return sizeClass >= 0 && sizeClass <= 2 ? QString::fromUtf8(kSizeNames[sizeClass]) : QStringLiteral("其他");
}

}  // namespace

QString SizeClassName(int sizeClass) { return sizeName(sizeClass); }

// Only the title is escaped here. The body goes in unchanged, so callers must escape their own
// outside text before they build it.
QString StandardPage(const QString& title, const QString& body) {
  return QStringLiteral(
             "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
             "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
             "<title>") +
         HtmlEscape(title) +
         QStringLiteral(
             "</title><style>"
             "body{font-family:'Noto Sans CJK SC',sans-serif;margin:24px;color:#333;background:#faf9f6}"
             "h1{font-size:22px;font-weight:normal}"
             ".products{display:flex;flex-wrap:wrap;gap:16px}"
             ".product{background:#fff;border:1px solid #ddd;padding:12px;width:220px}"
             ".product img{max-width:100%;display:block;margin-bottom:8px}"
             ".message{padding:8px;border:1px solid #d9a;background:#fff4f6}"
             ".welcome{padding:8px;border:1px solid #9c9;background:#f4fff4}"
             "table{border-collapse:collapse;background:#fff}"
             "td,th{border:1px solid #ddd;padding:6px 10px;text-align:left;vertical-align:middle}"
             "td img{max-width:160px;max-height:120px;display:block}"
             "label{display:block;margin-top:8px}"
             "</style></head><body>") +
         body + QStringLiteral("</body></html>\n");
}

namespace {

QString page(const QString& title, const QString& body) { return StandardPage(title, body); }

// The escaped name fills %2 in both the alt text and the caption. The link is escaped as well,
// because it sits in a quoted href.
QString productCard(const CatalogueProduct& p, const QString& publicUrl) {
  return QStringLiteral("<div class=\"product\"><img src=\"/preview/%1.jpg\" alt=\"%2\">"
                        "<div>%2</div><div>%3 · %4–%5 页 · 约 %6 张照片</div>"
                        "<a href=\"%7\">制作这样一本相册</a></div>")
      .arg(QString::number(p.productId), HtmlEscape(p.name), HtmlEscape(sizeName(p.sizeClass)),
           QString::number(p.minPages), QString::number(p.maxPages), QString::number(p.photos),
           HtmlEscape(DownloadLink(publicUrl, p.productId)));
}

}  // namespace

// Replaces the five characters that can end an element or a single- or double-quoted attribute;
// every other character, including non-ASCII, passes through. Example: `a"<b` becomes
// `a&quot;&lt;b`.
QString HtmlEscape(const QString& text) {
  QString out;
  // The output is never shorter than the input, so its length is a lower bound for the
  // reservation.
  out.reserve(text.size());
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '&': out += QStringLiteral("&amp;"); break;
      case '<': out += QStringLiteral("&lt;"); break;
      case '>': out += QStringLiteral("&gt;"); break;
      case '"': out += QStringLiteral("&quot;"); break;
      case '\'': out += QStringLiteral("&#39;"); break;
      default: out += c;
    }
  }
  return out;
}

QString DownloadLink(const QString& publicUrl, int productId) {
  const QUrl url(publicUrl);
  QString authority = url.host();
  if (url.port() > 0) authority += QLatin1Char(':') + QString::number(url.port());
  return QStringLiteral("vtl://") + authority + url.path() + QStringLiteral("/makeonelikethis.aspx?id=") +
         QString::number(productId);
}

QString SamplePage(const QList<CatalogueProduct>& products, std::optional<int> sizeClass,
                   const QString& publicUrl) {
  QString cards;
  for (const CatalogueProduct& p : products) {
    // Without a size class every product is kept.
    if (sizeClass && p.sizeClass != *sizeClass) continue;
    cards += productCard(p, publicUrl);
  }
  // This placeholder also appears when `products` is empty, with or without a filter.
  if (cards.isEmpty()) cards = QStringLiteral("<p>这个尺寸暂时没有样册。</p>");
  const QString title = sizeClass ? QStringLiteral("在线样册 · ") + sizeName(*sizeClass) : QStringLiteral("在线样册");
  return page(title, QStringLiteral("<h1>") + HtmlEscape(title) +
                         QStringLiteral("</h1><p>点击“制作这样一本相册”，Folimora 会下载该样册的模版。</p>"
                                        "<div class=\"products\">") +
                         cards + QStringLiteral("</div>"));
}

QString NewProductsPage(const QList<CatalogueProduct>& products, const QString& publicUrl) {
  QString cards;
  for (const CatalogueProduct& p : products) cards += productCard(p, publicUrl);
  return page(QStringLiteral("新品"), QStringLiteral("<h1>新品</h1><div class=\"products\">") + cards +
                                          QStringLiteral("</div>"));
}

QString HelpPage() {
  return page(QStringLiteral("帮助"),
              QStringLiteral("<h1>帮助</h1>"
                             "<h2>开始一本相册</h2><p>在产品窗口中选择一个样册，为相册命名，然后选择照片。</p>"
                             "<h2>编辑</h2><p>把照片拖进相框，添加文字和艺术字，在页面栏中增加、删除或移动页面。</p>"
                             "<h2>上传</h2><p>预览相册后点击上传，登录后相册会放进购物车。</p>"
                             "<h2>下载样册</h2><p>在在线样册页面点击“制作这样一本相册”，模版会自动下载并安装。</p>"));
}

QString HomePage() {
  return page(QStringLiteral("Folimora 在线服务"),
              QStringLiteral("<h1>Folimora 在线服务</h1><ul>"
                             "<li><a href=\"/sf_sample.htm?sf=1\">在线样册</a></li>"
                             "<li><a href=\"/New_products.aspx?sf=1\">新品</a></li>"
                             "<li><a href=\"/registe.aspx\">注册</a></li>"
                             "<li><a href=\"/dialog_1.htm?sf=1\">帮助</a></li></ul>"));
}

// After a successful registration only the message is shown, without the form.
QString RegistrationPage(const RegistrationView& view) {
  QString body = QStringLiteral("<h1>注册</h1>");
  if (view.done) {
    body += QStringLiteral("<p class=\"welcome\">") + HtmlEscape(view.message) + QStringLiteral("</p>");
    return page(QStringLiteral("注册"), body);
  }
  // After a refusal the reason appears above the form, and the name the user typed is filled back
  // in.
  if (!view.message.isEmpty()) {
    body += QStringLiteral("<p class=\"message\">") + HtmlEscape(view.message) + QStringLiteral("</p>");
  }
  body += QStringLiteral(
              "<form method=\"post\" action=\"/registe.aspx\" accept-charset=\"utf-8\">"
              "<label>用户名 <input name=\"name\" maxlength=\"32\" required value=\"") +
          HtmlEscape(view.name) +
          QStringLiteral("\"></label>"
                         "<label>密码 <input name=\"password\" type=\"password\" maxlength=\"64\" required></label>"
                         "<label>确认密码 <input name=\"password2\" type=\"password\" maxlength=\"64\" required></label>"
                         "<p>用户名 2 到 32 个字符（字母、汉字、数字和 _ - . @）；密码 6 到 64 个字符。</p>"
                         "<button type=\"submit\">注册</button></form>");
  return page(QStringLiteral("注册"), body);
}

// The numeric status serves as both the title and the heading.
QString ErrorPage(int status, const QString& reason) {
  return page(QString::number(status), QStringLiteral("<h1>") + QString::number(status) +
                                           QStringLiteral("</h1><p>") + HtmlEscape(reason) + QStringLiteral("</p>"));
}

}  // namespace vtl::service
