#pragma once
// A product as written by hand (docs/template-sources.md): a book of one size
// class with its spreads and the templates each spread starts with.
#include "authoring/source_text.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace vtl::authoring {

struct ProductSource {
  QString path;
  int id = 0;
  QString name;
  int sizeClass = 0;
  int spreads = 0;
  int minSpreads = 0;
  int maxSpreads = 0;
  int photos = 0;
  int productId = 0;
  int coverType = 0;
  QString description;
  QString coverBack;
  QString coverFront;
  QString flyleaf;
  std::vector<std::pair<QString, QString>> inner;  // the "spread" lines, in order

  // Left and right template of spread i (0 cover, 1 flyleaf with an empty left
  // side, then the inner spreads, their lines used again from the first).
  std::pair<QString, QString> spreadTemplates(int i) const;
  // Every template the product names, each once: the back cover first, the
  // front cover second, then in order of first use.
  QStringList templateIds() const;
};

// Reads and checks a product source; the file name must be "<id>.product".
std::optional<ProductSource> ParseProductSource(const QString& path, SourceError& error);
std::optional<ProductSource> ParseProductText(const QString& path, const QByteArray& text,
                                              SourceError& error);

}  // namespace vtl::authoring
