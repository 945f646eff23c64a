#pragma once
// The page limits of a product from the service's catalogue document
// ("COUNT", then "INDEX1"... with "title", "ProductID", "MinPagecount",
// "MaxPagecount"), kept in the user's data folder so that the name dialog
// finds them without the network.
#include <QString>

namespace vtl::online {

inline constexpr char kCataloguePath[] = "/catalogue.xml";

struct PageLimits {
  int fewest = 0;
  int most = 0;
};

// The cached catalogue: the XDG data folder + "Folimora/catalogue.xml".
QString CatalogueCacheFile();

// Fetches the host's catalogue and, when it is an XML document, puts it in
// place of the cache (`cacheFile` empty: CatalogueCacheFile()). Blocks.
bool RefreshCatalogue(const QString& host, const QString& cacheFile = {});

// Looks `productId` up in the catalogue at `cataloguePath`. Found: `limits`
// becomes "MinPagecount" (default 11) and "MaxPagecount" (default 50), and
// the result is true. Not found, or a document that does not load: `limits`
// stays as it was.
bool LookupPageLimits(const QString& cataloguePath, int productId, PageLimits& limits);

}  // namespace vtl::online
