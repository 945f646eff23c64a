/*
 * Runs the catalogue refresh on Qt's global thread pool, with host and cache file captured by
 * value.
 */
#include "shell/catalogue_refresh.h"

#include "online/catalogue_lookup.h"

#include <QtConcurrent>

namespace vtl::shell {

QFuture<bool> StartCatalogueRefresh(const QString& host, const QString& cacheFile) {
  return QtConcurrent::run([host, cacheFile] { return online::RefreshCatalogue(host, cacheFile); });
}

}  // namespace vtl::shell
