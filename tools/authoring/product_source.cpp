/*
 * Reads a product source into a ProductSource. SplitSourceLines turns the text into key lines,
 * then ProductParser handles them in order, stopping at the first error, which SourceProblems
 * keeps; after the lines it demands the required keys and checks spreads against its limits.
 * ParseProductText finally requires the file name to match the product's id. spreadTemplates
 * answers for one spread and templateIds for the whole set of templates a build needs, both from
 * the parsed fields.
 */
#include "authoring/product_source.h"

#include "authoring/page_geometry.h"
#include "authoring/template_source.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace vtl::authoring {
namespace {

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// The upper bound for spreads, min-spreads and max-spreads alike.
constexpr int kMaxSpreads = 500;

class ProductParser {
 public:
  ProductParser(SourceProblems& problems, ProductSource& product) : p(problems), s(product) {}

  // Each key is recorded before its line is handled; only "spread" may repeat, and any other key
  // is refused on its second line.
  void run(const QList<SourceLine>& lines) {
    for (const SourceLine& line : lines) {
      if (line.isBlock) {
        p.fail(line.number, QStringLiteral("a product has no blocks"));
        return;
      }
      if (line.key != QLatin1String("spread") && m_seen.contains(line.key)) {
        p.fail(line.number, QStringLiteral("%1 is given twice").arg(Quoted(line.key)));
        return;
      }
      m_seen.insert(line.key);
      if (!statement(line)) return;
    }
    // Reached only when every line was accepted; product-id, cover-type and description are the
    // optional keys.
    for (const char* key : {"id", "name", "size", "spreads", "min-spreads", "max-spreads", "photos",
                            "cover", "flyleaf", "spread"}) {
      if (!m_seen.contains(QLatin1String(key))) {
        p.fail(0, QStringLiteral("the product has no \"%1\"").arg(QLatin1String(key)));
        return;
      }
    }
    // Without product-id the product's id is used, so id 1200 gives productId 1200.
    if (!m_seen.contains(QStringLiteral("product-id"))) s.productId = s.id;
    // Reported at the spreads line: spreads 10 fails with min-spreads 12, and also with
    // max-spreads 8.
    if (s.minSpreads > s.spreads || s.maxSpreads < s.spreads) {
      p.fail(m_spreadsLine, QStringLiteral("spreads %1 must lie from min-spreads %2 to max-spreads %3")
                                .arg(s.spreads).arg(s.minSpreads).arg(s.maxSpreads));
    }
  }

 private:
  // Exactly one value, read by ParseWhole and accepted from `least` to `most` inclusive.
  bool number(const SourceLine& line, int& out, int least, int most) {
    if (line.values.size() != 1 || !ParseWhole(line.values[0], out) || out < least || out > most) {
      return p.fail(line.number, QStringLiteral("%1 takes one whole number from %2 to %3")
                                     .arg(Quoted(line.key)).arg(least).arg(most));
    }
    return true;
  }

  // Exactly `count` values, each checked by IsCatalogueId and stored into the targets in the order
  // they are listed.
  bool ids(const SourceLine& line, int count, std::initializer_list<QString*> out) {
    if (line.values.size() != count) {
      return p.fail(line.number, QStringLiteral("%1 takes %2 template identifier(s)").arg(Quoted(line.key)).arg(count));
    }
    int i = 0;
    for (QString* target : out) {
      const QString& id = line.values[i++];
      if (!IsCatalogueId(id)) {
        return p.fail(line.number, QStringLiteral("%1 is not a template identifier").arg(Quoted(id)));
      }
      *target = id;
    }
    return true;
  }

  bool statement(const SourceLine& line) {
    const QString& key = line.key;
    if (key == QLatin1String("id")) return number(line, s.id, 1, 999999999);
    if (key == QLatin1String("product-id")) return number(line, s.productId, 0, 999999999);
    if (key == QLatin1String("cover-type")) return number(line, s.coverType, 0, 999999999);
    if (key == QLatin1String("photos")) return number(line, s.photos, 1, 100000);
    if (key == QLatin1String("spreads")) {
      m_spreadsLine = line.number;
      return number(line, s.spreads, 3, kMaxSpreads);
    }
    if (key == QLatin1String("min-spreads")) return number(line, s.minSpreads, 3, kMaxSpreads);
    if (key == QLatin1String("max-spreads")) return number(line, s.maxSpreads, 3, kMaxSpreads);
    // Texts take `rest`, so inner blanks survive: "name My  book" keeps both spaces.
    if (key == QLatin1String("name") || key == QLatin1String("description")) {
      if (line.rest.isEmpty()) return p.fail(line.number, QStringLiteral("%1 needs a text").arg(Quoted(key)));
      (key == QLatin1String("name") ? s.name : s.description) = line.rest;
      return true;
    }
    if (key == QLatin1String("size")) {
      const std::optional<int> size = line.values.size() == 1 ? SizeClassOfWord(line.values[0]) : std::nullopt;
      if (!size) {
        return p.fail(line.number, QStringLiteral("\"size\" is landscape, square or portrait"));
      }
      s.sizeClass = *size;
      return true;
    }
    // The first identifier is the back cover, the second the front cover.
    if (key == QLatin1String("cover")) return ids(line, 2, {&s.coverBack, &s.coverFront});
    if (key == QLatin1String("flyleaf")) return ids(line, 1, {&s.flyleaf});
    if (key == QLatin1String("spread")) {
      std::pair<QString, QString> pair;
      if (!ids(line, 2, {&pair.first, &pair.second})) return false;
      s.inner.push_back(pair);
      return true;
    }
    return p.fail(line.number, QStringLiteral("unknown key %1 (product keys: id, name, size, spreads, "
                                              "min-spreads, max-spreads, photos, cover, flyleaf, spread, "
                                              "product-id, cover-type, description)")
                                   .arg(Quoted(key)));
  }

  SourceProblems& p;
  ProductSource& s;
  QSet<QString> m_seen;
  int m_spreadsLine = 0;
};

}  // namespace

// Spreads 0 and 1 are fixed; from spread 2 on, the spread lines repeat. With three lines, spread 6
// takes (6 - 2) % 3 = 1, the second line. A negative index, or no spread lines, gives two empty
// identifiers.
std::pair<QString, QString> ProductSource::spreadTemplates(int i) const {
  if (i == 0) return {coverBack, coverFront};
  if (i == 1) return {QString(), flyleaf};
  if (i < 0 || inner.empty()) return {};
  return inner[static_cast<size_t>(i - 2) % inner.size()];
}

QStringList ProductSource::templateIds() const {
  // The installer takes the second entry's preview as the product's picture:
  // the front cover goes second even when it is also the back cover.
  // Every inner line counts, also those beyond `spreads`: spreads added later
  // take their templates from the same lines.
  QStringList ids{coverBack, coverFront};
  // The flyleaf and the inner identifiers follow in order of first use, skipping any already
  // listed: cover A B, flyleaf C and spreads C D and D E give A, B, C, D, E.
  QStringList named{flyleaf};
  for (const auto& [left, right] : inner) named << left << right;
  for (const QString& id : named) {
    if (!ids.contains(id)) ids << id;
  }
  return ids;
}

std::optional<ProductSource> ParseProductSource(const QString& path, SourceError& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = {path, 0, QStringLiteral("cannot be read: %1").arg(file.errorString())};
    return std::nullopt;
  }
  return ParseProductText(path, file.readAll(), error);
}

std::optional<ProductSource> ParseProductText(const QString& path, const QByteArray& text,
                                              SourceError& error) {
  const std::optional<QList<SourceLine>> lines = SplitSourceLines(path, text, error);
  if (!lines) return std::nullopt;
  ProductSource product;
  product.path = path;
  SourceProblems problems(path);
  ProductParser(problems, product).run(*lines);
  // completeBaseName drops only the last suffix, so "42.product" gives "42", while "042.product"
  // does not match id 42. The name is checked only after a successful parse, since a failed one
  // may leave id unset.
  const QString base = QFileInfo(path).completeBaseName();
  if (!problems.failed() && base != QString::number(product.id)) {
    problems.fail(0, QStringLiteral("the file of product %1 must be named \"%1.product\"").arg(product.id));
  }
  if (problems.failed()) {
    error = problems.error();
    return std::nullopt;
  }
  return product;
}

}  // namespace vtl::authoring
