#pragma once
// The host's own web pages, in the interface language. Every text that comes
// from outside (a request, a user's entry, the catalogue) is escaped.
#include "service/catalogue_store.h"

#include <QString>

#include <optional>

namespace vtl::service {

// Text for HTML element content and quoted attribute values.
QString HtmlEscape(const QString& text);

// A whole page in the host's style around `body` (already HTML); the title is escaped.
QString StandardPage(const QString& title, const QString& body);
// "横款", "方款", "竖款" for size classes 0 to 2, "其他" otherwise.
QString SizeClassName(int sizeClass);

// The sample page: every product (of one size class when `sizeClass` is set)
// with its picture and its "vtl://" link.
QString SamplePage(const QList<CatalogueProduct>& products, std::optional<int> sizeClass,
                   const QString& publicUrl);
QString HelpPage();
QString NewProductsPage(const QList<CatalogueProduct>& products, const QString& publicUrl);
QString HomePage();

struct RegistrationView {
  QString name;      // kept in the form after a refusal
  QString message;   // the refusal, or the welcome after success
  bool done = false;
};
QString RegistrationPage(const RegistrationView& view);

// A short page for an error status: the title and one line of reason.
QString ErrorPage(int status, const QString& reason);

// The "vtl://" link of a product: the host's address without its scheme,
// then the path of the product's description.
QString DownloadLink(const QString& publicUrl, int productId);

}  // namespace vtl::service
