/*
 * Parses a hand-written template into a TemplateSource and checks it. TemplateParser walks the
 * split lines: key lines before the first block header fill the header fields, and later ones go
 * to the block opened last. Each new block header first checks the finished block as a whole in
 * endBlock. Values checks one line's values and reports through the shared SourceProblems. Every
 * check returns false after a failure and the parser stops there, so only the first error is kept.
 * After a clean parse, CheckSafeArea tests photo frames and text items against the page's safe
 * margins.
 */
#include "authoring/template_source.h"

#include "authoring/page_geometry.h"
#include "platform/code_page.h"
#include "template/template_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace vtl::authoring {
namespace {

// A length beyond 2000 mm either side of zero is rejected as not a length.
constexpr double kMaxLengthMm = 2000;

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// Checks of one statement's values; each failure records the error.
class Values {
 public:
  // Holds references to the problems and to the line, so a Values must not outlive either;
  // endBlock builds one over the stored shape rect line.
  Values(SourceProblems& problems, const SourceLine& line) : p(problems), l(line) {}

  // When least equals most, the message names a single count, such as "rect" takes 4 value(s), not
  // 3; otherwise it names the range.
  bool count(int least, int most) {
    const int n = static_cast<int>(l.values.size());
    if (n >= least && n <= most) return true;
    if (least == most) {
      return p.fail(l.number, QStringLiteral("%1 takes %2 value(s), not %3").arg(Quoted(l.key)).arg(least).arg(n));
    }
    return p.fail(l.number,
                  QStringLiteral("%1 takes %2 to %3 values, not %4").arg(Quoted(l.key)).arg(least).arg(most).arg(n));
  }
  bool text(QString& out) {
    // The text is the whole rest of the line, not the split values, so it may hold spaces; an
    // empty rest fails.
    if (l.rest.isEmpty()) return p.fail(l.number, QStringLiteral("%1 needs a text").arg(Quoted(l.key)));
    out = l.rest;
    return true;
  }
  // The range is checked before the sign: -2000.5 fails as not a length, and with positive set, 0
  // or less fails with its own message.
  bool millimetres(int index, double& out, bool positive) {
    const QString& v = l.values[index];
    if (!ParseDecimal(v, out) || out < -kMaxLengthMm || out > kMaxLengthMm) {
      return p.fail(l.number, QStringLiteral("%1 is not a length in millimetres").arg(Quoted(v)));
    }
    if (positive && out <= 0) {
      return p.fail(l.number, QStringLiteral("%1: %2 must be above 0").arg(Quoted(l.key), v));
    }
    return true;
  }
  // Both bounds are inclusive.
  bool whole(int index, int& out, int least, int most) {
    const QString& v = l.values[index];
    if (!ParseWhole(v, out) || out < least || out > most) {
      return p.fail(l.number, QStringLiteral("%1: %2 is not a whole number from %3 to %4")
                                  .arg(Quoted(l.key), Quoted(v)).arg(least).arg(most));
    }
    return true;
  }
  bool colour(int index, QColor& out) {
    const QString& v = l.values[index];
    if (!ParseColour(v, out)) {
      return p.fail(l.number, QStringLiteral("%1 is not a colour \"R,G,B\" (each 0 to 255)").arg(Quoted(v)));
    }
    return true;
  }
  // Checks the count itself, so callers need no separate count(1, 1).
  bool yesNo(bool& out) {
    if (!count(1, 1)) return false;
    if (!ParseYesNo(l.values[0], out)) {
      return p.fail(l.number, QStringLiteral("%1 is \"yes\" or \"no\"").arg(Quoted(l.key)));
    }
    return true;
  }
  // LEFT TOP WIDTH HEIGHT; a line may have a width or height of 0 (or less).
  bool rect(RectMm& out, bool forLine = false) {
    if (!count(4, 4)) return false;
    if (!millimetres(0, out.left, false) || !millimetres(1, out.top, false) ||
        !millimetres(2, out.width, !forLine) || !millimetres(3, out.height, !forLine)) {
      return false;
    }
    // Both lengths 0 is the only case a line rejects: width 50 and height 0 is a horizontal line,
    // and width 0 with height -30 is a vertical one.
    if (forLine && out.width == 0 && out.height == 0) {
      return p.fail(l.number, QStringLiteral("a line needs a length"));
    }
    return true;
  }
  template <typename E>
  bool word(int index, E& out, std::initializer_list<std::pair<const char*, E>> words) {
    // Spellings are compared exactly, case included. The list of known spellings is complete only
    // when nothing matched, which is the only time it is used.
    QStringList known;
    for (const auto& [spelling, value] : words) {
      if (l.values[index] == QLatin1String(spelling)) {
        out = value;
        return true;
      }
      known << Quoted(QString::fromLatin1(spelling));
    }
    return p.fail(l.number, QStringLiteral("%1: %2 is not one of %3")
                                .arg(Quoted(l.key), Quoted(l.values[index]), known.join(QStringLiteral(", "))));
  }

 private:
  SourceProblems& p;
  const SourceLine& l;
};

class TemplateParser {
 public:
  TemplateParser(SourceProblems& problems, const QString& path, TemplateSource& source)
      : p(problems), m_base(QFileInfo(path).absoluteDir()), s(source) {}

  // A block header first checks the block before it and then opens the new one. Any other line is
  // noted against duplicates and goes to the header while no block is open, otherwise to the open
  // block.
  void run(const QList<SourceLine>& lines) {
    for (const SourceLine& line : lines) {
      if (line.isBlock) {
        if (!endBlock()) return;
        if (!openBlock(line)) return;
        continue;
      }
      if (!noteKey(line)) return;
      const bool ok = m_blockLine == 0 ? header(line) : blockKey(line);
      if (!ok) return;
    }
    // The last block has no following header, so it is checked here.
    if (!endBlock()) return;
    // The name is checked before the size, so a source missing both reports only the missing name.
    if (!s.name.size()) {
      p.fail(0, QStringLiteral("the template has no \"name\""));
    } else if (!m_sizeGiven) {
      p.fail(0, QStringLiteral("the template has no \"size\" (landscape, square or portrait)"));
    }
  }

 private:
  // m_seen holds the keys of the header or of the current block. openBlock clears it, so a key may
  // repeat across blocks but not within one.
  bool noteKey(const SourceLine& line) {
    if (m_seen.contains(line.key)) {
      return p.fail(line.number, QStringLiteral("%1 is given twice").arg(Quoted(line.key)));
    }
    m_seen.insert(line.key);
    return true;
  }

  QString picturePath(int lineNumber, const QString& file) {
    // A relative name resolves against the source file's directory, while an absolute one is kept
    // and cleaned. A missing file yields an empty path, which callers treat as failure.
    const QString path = QDir::cleanPath(m_base.absoluteFilePath(file));
    if (!QFileInfo(path).isFile()) {
      p.fail(lineNumber, QStringLiteral("picture file %1 not found").arg(Quoted(path)));
      return {};
    }
    return path;
  }

  bool header(const SourceLine& line) {
    Values v(p, line);
    const QString& key = line.key;
    if (key == QLatin1String("name")) {
      if (!v.text(s.name)) return false;
      // The limit counts bytes after conversion to the code page, not characters.
      if (platform::toCodePage(s.name).size() > templates::kTemplateNameSize) {
        return p.fail(line.number, QStringLiteral("the name is longer than %1 bytes in the code page")
                                       .arg(templates::kTemplateNameSize));
      }
      return true;
    }
    if (key == QLatin1String("size")) {
      if (!v.count(1, 1)) return false;
      const std::optional<int> size = SizeClassOfWord(line.values[0]);
      if (!size) {
        return p.fail(line.number, QStringLiteral("size %1 is not landscape, square or portrait")
                                       .arg(Quoted(line.values[0])));
      }
      s.sizeClass = *size;
      m_sizeGiven = true;
      // kind follows size unless kind was already given. A later kind line overwrites it anyway,
      // so an explicit kind wins in either order.
      if (!m_seen.contains(QStringLiteral("kind"))) s.kind = *size;
      return true;
    }
    if (key == QLatin1String("kind")) return v.count(1, 1) && v.whole(0, s.kind, 0, 1000000);
    if (key == QLatin1String("dpi")) return v.count(1, 1) && v.whole(0, s.dpi, 50, 300);
    if (key == QLatin1String("background")) return background(line, v);
    return p.fail(line.number, QStringLiteral("unknown key %1 (template keys: name, size, kind, dpi, "
                                              "background; blocks: [photo], [text], [shape], [picture])")
                                   .arg(Quoted(key)));
  }

  // The first value names the form and sets the kind before the remaining values are checked, so
  // later values are indexed from 1.
  bool background(const SourceLine& line, Values& v) {
    Background& b = s.background;
    if (line.values.isEmpty()) return p.fail(line.number, QStringLiteral("\"background\" needs a form"));
    const QString form = line.values[0];
    if (form == QLatin1String("colour")) {
      b.kind = Background::Kind::Colour;
      return v.count(2, 2) && v.colour(1, b.first);
    }
    if (form == QLatin1String("gradient")) {
      b.kind = Background::Kind::Gradient;
      if (!v.count(3, 4) || !v.colour(1, b.first) || !v.colour(2, b.second)) return false;
      // Without a fourth value the direction keeps its default, vertical.
      if (line.values.size() < 4) return true;
      return v.word(3, b.direction, {{"vertical", Background::Direction::Vertical},
                                     {"horizontal", Background::Direction::Horizontal},
                                     {"diagonal", Background::Direction::Diagonal},
                                     {"radial", Background::Direction::Radial}});
    }
    if (form == QLatin1String("paper")) {
      b.kind = Background::Kind::Paper;
      if (!v.count(2, 4) || !v.colour(1, b.first)) return false;
      // Grain and seed are optional, in that order: three values set the grain only, and four set
      // both.
      if (line.values.size() >= 3 && !v.whole(2, b.grain, 0, 40)) return false;
      return line.values.size() < 4 || v.whole(3, b.seed, 0, 1000000);
    }
    if (form == QLatin1String("picture")) {
      b.kind = Background::Kind::Picture;
      // The file comes from the raw rest of the line after the form word, not from the split
      // values, so a name with spaces stays whole.
      const QString file = line.rest.mid(form.size()).trimmed();
      if (file.isEmpty()) return p.fail(line.number, QStringLiteral("\"background picture\" needs a file"));
      b.file = picturePath(line.number, file);
      return !b.file.isEmpty();
    }
    return p.fail(line.number, QStringLiteral("background %1 is not colour, gradient, paper or picture")
                                   .arg(Quoted(form)));
  }

  // Each block starts from its type's defaults and records its header line, which the layout's
  // errors and endBlock's checks refer to.
  bool openBlock(const SourceLine& line) {
    const QString& name = line.key;
    if (name == QLatin1String("photo")) {
      s.blocks.emplace_back(PhotoBlock{});
    } else if (name == QLatin1String("text")) {
      s.blocks.emplace_back(TextBlock{});
    } else if (name == QLatin1String("shape")) {
      s.blocks.emplace_back(ShapeBlock{});
    } else if (name == QLatin1String("picture")) {
      s.blocks.emplace_back(PictureBlock{});
    } else {
      return p.fail(line.number, QStringLiteral("unknown block [%1] (blocks: [photo], [text], [shape], [picture])")
                                     .arg(name));
    }
    std::visit([&](auto& block) { block.line = line.number; }, s.blocks.back());
    m_blockLine = line.number;
    // m_blockLine becomes non-zero, which routes later key lines to blockKey instead of header.
    m_seen.clear();
    return true;
  }

  bool blockKey(const SourceLine& line) {
    Values v(p, line);
    // Dispatch follows the type of the last block, so key lines always fill the block opened most
    // recently.
    return std::visit([&](auto& block) { return key(block, line, v); }, s.blocks.back());
  }

  bool unknown(const SourceLine& line, const char* block, const char* keys) {
    return p.fail(line.number, QStringLiteral("unknown key %1 in [%2] (its keys: %3)")
                                   .arg(Quoted(line.key), QLatin1String(block), QLatin1String(keys)));
  }

  bool key(PhotoBlock& b, const SourceLine& line, Values& v) {
    const QString& key = line.key;
    if (key == QLatin1String("rect")) return v.rect(b.rect);
    if (key == QLatin1String("border")) {
      return v.count(2, 2) && v.millimetres(0, b.borderWidth, true) && v.colour(1, b.borderColour);
    }
    if (key == QLatin1String("shadow")) {
      if (!v.count(1, 2) || !v.millimetres(0, b.shadowOffset, true)) return false;
      return line.values.size() < 2 || v.whole(1, b.shadowOpacity, 0, 255);
    }
    if (key == QLatin1String("placeholder")) return v.count(1, 1) && v.colour(0, b.placeholder);
    return unknown(line, "photo", "rect, border, shadow, placeholder");
  }

  bool key(TextBlock& b, const SourceLine& line, Values& v) {
    const QString& key = line.key;
    if (key == QLatin1String("rect")) return v.rect(b.rect);
    if (key == QLatin1String("text")) {
      if (!v.text(b.text)) return false;
      // The two characters backslash and n become a line break, which RtfEscaped later turns into
      // a paragraph mark.
      b.text.replace(QLatin1String("\\n"), QLatin1String("\n"));
      return true;
    }
    if (key == QLatin1String("font")) return v.text(b.font);
    if (key == QLatin1String("size")) {
      if (!v.count(1, 1)) return false;
      // Sizes run from 4 to 400 points, and fractions are allowed.
      if (!ParseDecimal(line.values[0], b.size) || b.size < 4 || b.size > 400) {
        return p.fail(line.number, QStringLiteral("font size %1 is not a number of points from 4 to 400")
                                       .arg(Quoted(line.values[0])));
      }
      return true;
    }
    if (key == QLatin1String("colour")) return v.count(1, 1) && v.colour(0, b.colour);
    if (key == QLatin1String("align")) {
      return v.count(1, 1) && v.word(0, b.align, {{"left", TextBlock::Align::Left},
                                                  {"centre", TextBlock::Align::Centre},
                                                  {"right", TextBlock::Align::Right}});
    }
    if (key == QLatin1String("bold")) return v.yesNo(b.bold);
    if (key == QLatin1String("italic")) return v.yesNo(b.italic);
    return unknown(line, "text", "rect, text, font, size, colour, align, bold, italic");
  }

  bool key(ShapeBlock& b, const SourceLine& line, Values& v) {
    const QString& key = line.key;
    if (key == QLatin1String("shape")) {
      return v.count(1, 1) && v.word(0, b.shape, {{"rectangle", ShapeBlock::Shape::Rectangle},
                                                  {"ellipse", ShapeBlock::Shape::Ellipse},
                                                  {"line", ShapeBlock::Shape::Line}});
    }
    if (key == QLatin1String("rect")) {
      // The whole line is kept so that endBlock can check it once the shape is known: a line may
      // have a zero or negative side, other shapes may not.
      m_shapeRect = line;
      return v.count(4, 4);  // checked at the end of the block, once the shape is known
    }
    if (key == QLatin1String("fill")) {
      // The colour is parsed into a local first, so a bad value leaves fill empty.
      QColor colour;
      if (!v.count(1, 1) || !v.colour(0, colour)) return false;
      b.fill = colour;
      return true;
    }
    if (key == QLatin1String("stroke")) {
      return v.count(2, 2) && v.millimetres(0, b.strokeWidth, true) && v.colour(1, b.strokeColour);
    }
    if (key == QLatin1String("opacity")) return v.count(1, 1) && v.whole(0, b.opacity, 0, 255);
    return unknown(line, "shape", "shape, rect, fill, stroke, opacity");
  }

  bool key(PictureBlock& b, const SourceLine& line, Values& v) {
    const QString& key = line.key;
    if (key == QLatin1String("file")) {
      QString file;
      if (!v.text(file)) return false;
      b.file = picturePath(line.number, file);
      return !b.file.isEmpty();
    }
    if (key == QLatin1String("rect")) return v.rect(b.rect);
    if (key == QLatin1String("fit")) {
      return v.count(1, 1) && v.word(0, b.fit, {{"contain", PictureBlock::Fit::Contain},
                                                {"cover", PictureBlock::Fit::Cover},
                                                {"stretch", PictureBlock::Fit::Stretch}});
    }
    if (key == QLatin1String("opacity")) return v.count(1, 1) && v.whole(0, b.opacity, 0, 255);
    return unknown(line, "picture", "file, rect, fit, opacity");
  }

  // A missing key has no line of its own, so it is reported at the block's header line.
  bool need(const char* key, const char* block) {
    if (m_seen.contains(QLatin1String(key))) return true;
    return p.fail(m_blockLine, QStringLiteral("[%1] has no \"%2\"").arg(QLatin1String(block), QLatin1String(key)));
  }

  // Checks the block just finished as a whole.
  bool endBlock() {
    // Nothing is open while still in the header.
    if (m_blockLine == 0) return true;
    TemplateBlock& block = s.blocks.back();
    if (std::holds_alternative<PhotoBlock>(block)) return need("rect", "photo");
    if (std::holds_alternative<TextBlock>(block)) return need("rect", "text") && need("text", "text");
    if (std::holds_alternative<PictureBlock>(block)) {
      return need("file", "picture") && need("rect", "picture");
    }
    // A block that is not a photo, text or picture is a shape here.
    auto& shape = std::get<ShapeBlock>(block);
    if (!need("shape", "shape") || !need("rect", "shape")) return false;
    const bool isLine = shape.shape == ShapeBlock::Shape::Line;
    Values v(p, m_shapeRect);
    // The rect is parsed only now; until this point the shape's rect holds its zero default.
    if (!v.rect(shape.rect, isLine)) return false;
    // A line is drawn by its stroke alone, so it needs a positive stroke width and may not have a
    // fill; other shapes need at least one of the two.
    if (isLine && shape.strokeWidth <= 0) {
      return p.fail(m_blockLine, QStringLiteral("a line needs a \"stroke\""));
    }
    if (!isLine && !shape.fill && shape.strokeWidth <= 0) {
      return p.fail(m_blockLine, QStringLiteral("a shape needs a \"fill\" or a \"stroke\""));
    }
    if (isLine && shape.fill) return p.fail(m_blockLine, QStringLiteral("a line has no \"fill\""));
    return true;
  }

  SourceProblems& p;
  QDir m_base;
  TemplateSource& s;
  QSet<QString> m_seen;
  int m_blockLine = 0;  // line of the open block; 0 in the header
  bool m_sizeGiven = false;
  SourceLine m_shapeRect;
};

// How far a photo frame reaches beyond its box: border all round, the shadow
// to the right and below (offset plus its blur).
RectMm PhotoExtent(const PhotoBlock& b) {
  // Example: a rect at 10, 10 sized 50 x 40, with border 2 and shadow 3, gives 8, 8 sized 60 x 50.
  RectMm r = b.rect;
  r.left -= b.borderWidth;
  r.top -= b.borderWidth;
  r.width += 2 * b.borderWidth + 2 * b.shadowOffset;
  r.height += 2 * b.borderWidth + 2 * b.shadowOffset;
  return r;
}

void CheckSafeArea(SourceProblems& p, const TemplateSource& s) {
  const std::optional<PageGeometry> page = PageGeometryOf(s.sizeClass);
  // An unknown size class is left for the layout to report.
  if (!page) return;
  const SafeMargins safe = SafeMarginsOf(*page);
  // Rounding in the sources (one decimal) must not trip the check.
  constexpr double kSlack = 0.05;
  auto check = [&](int line, const RectMm& r, const char* what) {
    const double right = page->widthMm - (r.left + r.width);
    const double bottom = page->heightMm - (r.top + r.height);
    QString problem;
    // Left and right are checked first, so a rect inside both bands reports only the fold band.
    if (r.left < safe.sideMm - kSlack || right < safe.sideMm - kSlack) {
      problem = QStringLiteral("reaches into the fold band: keep %1 mm from the left and right edges")
                    .arg(safe.sideMm, 0, 'f', 1);
    } else if (r.top < safe.topBottomMm - kSlack || bottom < safe.topBottomMm - kSlack) {
      problem = QStringLiteral("reaches into the trim band: keep %1 mm from the top and bottom edges")
                    .arg(safe.topBottomMm, 0, 'f', 1);
    }
    if (!problem.isEmpty()) {
      p.fail(line, QStringLiteral("the %1 (%2 to %3 mm across, %4 to %5 mm down, page %6 x %7 mm) %8")
                       .arg(QLatin1String(what))
                       .arg(r.left, 0, 'f', 1).arg(r.left + r.width, 0, 'f', 1)
                       .arg(r.top, 0, 'f', 1).arg(r.top + r.height, 0, 'f', 1)
                       .arg(page->widthMm).arg(page->heightMm).arg(problem));
    }
  };
  for (const TemplateBlock& block : s.blocks) {
    // Only photo frames, border and shadow included, and text rects are checked; shapes and
    // pictures may reach the edges. The loop stops at the first failing block.
    if (const auto* photo = std::get_if<PhotoBlock>(&block)) check(photo->line, PhotoExtent(*photo), "photo frame");
    if (const auto* text = std::get_if<TextBlock>(&block)) check(text->line, text->rect, "text");
    if (p.failed()) return;
  }
}

}  // namespace

int TemplateSource::photoCount() const {
  int n = 0;
  for (const TemplateBlock& block : blocks) n += std::holds_alternative<PhotoBlock>(block) ? 1 : 0;
  return n;
}

bool IsCatalogueId(const QString& id) {
  // The pattern is compiled once, and its anchors require the whole id to match, so an empty name
  // or one containing a dot fails.
  static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
  return pattern.match(id).hasMatch();
}

std::optional<TemplateSource> ParseTemplateSource(const QString& path, SourceError& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = {path, 0, QStringLiteral("cannot be read: %1").arg(file.errorString())};
    return std::nullopt;
  }
  return ParseTemplateText(path, file.readAll(), error);
}

std::optional<TemplateSource> ParseTemplateText(const QString& path, const QByteArray& text,
                                                SourceError& error) {
  const std::optional<QList<SourceLine>> lines = SplitSourceLines(path, text, error);
  if (!lines) return std::nullopt;
  TemplateSource source;
  source.path = path;
  // The id is everything before the last dot: wedding.tpl gives wedding, but wedding.v2.tpl gives
  // wedding.v2, which fails the id check.
  source.id = QFileInfo(path).completeBaseName();
  SourceProblems problems(path);
  // An invalid id skips parsing, so that is the only error reported.
  if (!IsCatalogueId(source.id)) {
    problems.fail(0, QStringLiteral("the file name %1 is not a template identifier (letters, digits, "
                                    "\"-\" and \"_\", at most 64)").arg(Quoted(source.id)));
  } else {
    TemplateParser(problems, path, source).run(*lines);
  }
  // The safe-area check runs only on a clean parse, when the size class and every block rect are
  // known.
  if (!problems.failed()) CheckSafeArea(problems, source);
  if (problems.failed()) {
    error = problems.error();
    return std::nullopt;
  }
  return source;
}

QStringList TemplateInputs(const TemplateSource& source) {
  QStringList files;
  // The background picture comes first, then each picture block in source order; removeDuplicates
  // keeps the first of any repeated path.
  if (source.background.kind == Background::Kind::Picture) files << source.background.file;
  for (const TemplateBlock& block : source.blocks) {
    if (const auto* picture = std::get_if<PictureBlock>(&block)) files << picture->file;
  }
  files.removeDuplicates();
  return files;
}

}  // namespace vtl::authoring
