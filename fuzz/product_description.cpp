// The product description reader on any text: it never crashes, and what it
// accepts holds only plain file names, a spread count within the limit and
// template addresses on the service host.
#include "online/product_description.h"
#include "online/service_host.h"
#include "platform/stored_path.h"

#include <QString>

#include <cstdlib>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vtl::online;
  const QString host = QStringLiteral("http://127.0.0.1:8080");
  constexpr int kMaxSpreads = 50;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const auto read = ReadProductDescription(text, host, kMaxSpreads);
  const auto* product = std::get_if<ProductDescription>(&read);
  if (!product) return 0;
  if (!vtl::platform::isPlainFileName(product->albumId)) std::abort();
  if (product->spreadCount < 0 || product->spreadCount > kMaxSpreads) std::abort();
  for (const DescribedTemplate& t : product->templates) {
    if (!vtl::platform::isPlainFileName(t.id) || !IsOnServiceHost(t.url, host)) std::abort();
    if (t.spread < 1 || t.spread > product->spreadCount) std::abort();
  }
  return 0;
}
