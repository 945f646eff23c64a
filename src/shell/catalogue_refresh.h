#pragma once
// The product catalogue fetched once after the start, on a worker: the name
// dialog then offers the page limits the service names today, and without
// the network it keeps the last ones it had.
#include <QFuture>
#include <QString>

namespace vtl::shell {

// Starts online::RefreshCatalogue(host, cacheFile) on the global thread pool
// and returns at once; the future gives its result.
QFuture<bool> StartCatalogueRefresh(const QString& host, const QString& cacheFile = {});

}  // namespace vtl::shell
