#pragma once
// The product description a "vtl://" request fetches ("AlbumInfo"), read and
// checked before the download writes anything: it must be XML, "AlbumID" and
// every template ID plain file names, the spread count within the limit, and
// every template address on the service host.
#include <QString>
#include <QUrl>

#include <variant>
#include <vector>

namespace vtl::online {

struct DescribedTemplate {
  int spread = 0;  // 1-based, as "TempLateINDEXn" counts in a product description
  QString id;
  QUrl url;
};

struct ProductDescription {
  QString albumId;
  int spreadCount = 0;
  int sizeClass = 0;
  std::vector<DescribedTemplate> templates;  // in spread order, left side first
};

// Why a description was refused (for logs and `vtl`).
struct DescriptionRefusal {
  QString reason;
};

// Reads `text` with `host` as the service host's root and at most
// `maxSpreads` spreads. A side without a template ID is no template.
std::variant<ProductDescription, DescriptionRefusal> ReadProductDescription(const QString& text,
                                                                            const QString& host,
                                                                            int maxSpreads);

}  // namespace vtl::online
