/*
 * Turns text into glyph outlines through Qt's font machinery. The family is resolved to an
 * installed one, a font is made at a whole pixel size, each line is laid out on its own with
 * QTextLayout, and the glyphs of each grapheme cluster are gathered into one path, with underline
 * and strikeout bars added per cluster. Each path is moved down by its line's offset, scaled to
 * the exact em size, shifted to topLeft and converted to WAPathData.
 */
#include "wordart/wa_path_text.h"

#include "platform/rounding.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace vtl::wordart {

QString ResolveFontFamily(const QString& family) {
  // Without a QGuiApplication the font database cannot be queried, so every name resolves to empty
  // and TextGlyphOutlines returns none.
  if (!qGuiApp || family.trimmed().isEmpty()) return {};
  if (QFontDatabase::hasFamily(family)) return family;
  static const std::pair<const char*, const char*> kMetricCompatible[] = {
      {"Arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      // The word-art default; no metric-compatible family exists, so the
      // sans family stands in rather than every default word art failing.
      {"Tahoma", "Liberation Sans"},
  };
  // Names compare case-insensitively; a listed name whose substitute is not installed gives empty.
  for (const auto& [name, substitute] : kMetricCompatible) {
    if (family.compare(QLatin1String(name), Qt::CaseInsensitive) == 0 &&
        QFontDatabase::hasFamily(QLatin1String(substitute))) {
      return QLatin1String(substitute);
    }
  }
  return {};
}

namespace {

// Qt sizes fonts in whole pixels; the outline is laid out at the nearest whole
// size without hinting and then scaled to the exact em size.
struct ScaledFont {
  QFont font;
  double scale = 1;
};

ScaledFont makeFont(const QString& family, double emSize, int style) {
  ScaledFont result;
  // E.g. an em size of 13.5 rounds half to even to 14 pixels and the scale becomes 13.5 / 14,
  // about 0.964; sizes of 0.5 or less use 1 pixel.
  const int pixels = std::max(1, vtl::platform::roundHalfEven(emSize));
  result.font = QFont(family);
  result.font.setPixelSize(pixels);
  result.font.setBold(style & kFontBold);
  result.font.setItalic(style & kFontItalic);
  // Without hinting the outline is not fitted to the pixel grid, so scaling it afterwards keeps
  // its shape.
  result.font.setHintingPreference(QFont::PreferNoHinting);
  result.font.setKerning(true);
  result.scale = emSize / pixels;
  return result;
}

void appendRect(QPainterPath& path, double left, double right, double top, double height) {
  // Bars with no width or no height are skipped, so a cluster without advance gets no rectangle.
  if (right > left && height > 0) path.addRect(QRectF(left, top, right - left, height));
}

// The clusters of one line, with their outlines placed in layout units.
void lineOutlines(const QString& line, const ScaledFont& scaled, int style, double lineTop,
                  std::vector<QPainterPath>& out) {
  QTextLayout layout(line, scaled.font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  layout.beginLayout();
  QTextLine textLine = layout.createLine();
  if (!textLine.isValid()) {
    layout.endLayout();
    return;
  }
  // With no wrapping and a huge width the whole text stays on one line.
  textLine.setLineWidth(1e7);
  textLine.setPosition(QPointF(0, 0));
  layout.endLayout();

  const QFontMetricsF metrics(scaled.font);
  // The line sits at y 0, so its ascent is the baseline's y in pixel-font units.
  const double baseline = textLine.ascent();
  QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, line);
  // A ligature spans several clusters and is returned for each of them; it
  // belongs to the first, the others have no outline of their own.
  std::set<std::tuple<quint32, qreal, qreal>> emitted;
  int from = 0;
  // Each pass covers the code units [from, to) of one grapheme cluster; the loop ends when
  // toNextBoundary gives no further boundary above 0, so an empty line adds no entry.
  for (int to = clusters.toNextBoundary(); to > 0; to = clusters.toNextBoundary()) {
    QPainterPath outline;
    for (const QGlyphRun& run : layout.glyphRuns(from, to - from)) {
      const QRawFont font = run.rawFont();
      const QList<quint32> indexes = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      for (qsizetype i = 0; i < indexes.size(); ++i) {
        // A glyph is keyed by index and position; a key already emitted (a ligature seen again for
        // a later cluster) is skipped, leaving that cluster's outline empty.
        if (!emitted.emplace(indexes[i], positions[i].x(), positions[i].y()).second) continue;
        outline.addPath(font.pathForGlyph(indexes[i]).translated(positions[i]));
      }
    }
    if (style & (kFontUnderline | kFontStrikeout)) {
      int fromCursor = from, toCursor = to;
      // Cursor positions of the cluster's ends; min and max give a positive width also for
      // right-to-left clusters, whose end lies left of their start.
      const double x1 = textLine.cursorToX(&fromCursor);
      const double x2 = textLine.cursorToX(&toCursor);
      const double left = std::min(x1, x2), right = std::max(x1, x2);
      // Bars are at least one pixel thick.
      const double thickness = std::max(1.0, metrics.lineWidth());
      if (style & kFontUnderline) {
        appendRect(outline, left, right, baseline + metrics.underlinePos(), thickness);
      }
      if (style & kFontStrikeout) {
        // The strikeout position is measured upward from the baseline, and the bar is centred on
        // it.
        appendRect(outline, left, right, baseline - metrics.strikeOutPos() - thickness / 2,
                   thickness);
      }
    }
    QTransform place;
    // QTransform::translate acts before the existing scale, so points move down by lineTop in
    // pixel-font units and are then scaled with the glyphs.
    place.scale(scaled.scale, scaled.scale);
    place.translate(0, lineTop);
    out.push_back(place.map(outline));
    from = to;
  }
}

}  // namespace

std::optional<std::vector<WAPathData>> TextGlyphOutlines(const QString& text, QPointF topLeft,
                                                         const QString& family, double emSize,
                                                         int fontStyle) {
  // NaN, infinite, zero and negative sizes are refused before any font is made.
  if (!std::isfinite(emSize) || emSize <= 0) return std::nullopt;
  const QString resolved = ResolveFontFamily(family);
  if (resolved.isEmpty()) return std::nullopt;
  // Only the four style bits are passed on; higher bits are dropped.
  const ScaledFont scaled = makeFont(resolved, emSize, fontStyle & 0x0F);
  // Spacing of the pixel-sized font, in the same units as the layout, so it is scaled along with
  // the glyphs.
  const double lineHeight = QFontMetricsF(scaled.font).lineSpacing();

  QString normalised = text;
  // CR LF becomes LF so both break lines alike; a lone CR stays in the text.
  normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  const QStringList lines = normalised.split(QLatin1Char('\n'));
  std::vector<QPainterPath> outlines;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // Line i starts i line heights down; a blank line adds no entry but still advances the lines
    // after it.
    lineOutlines(lines[i], scaled, fontStyle & 0x0F, i * lineHeight, outlines);
  }
  std::vector<WAPathData> glyphs;
  glyphs.reserve(outlines.size());
  for (const QPainterPath& outline : outlines) {
    // The shift comes after scaling, so topLeft is in final units.
    glyphs.push_back(FromPainterPath(outline.translated(topLeft)));
  }
  return glyphs;
}

}  // namespace vtl::wordart
