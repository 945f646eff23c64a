/*
 * Registers the wordart command. It parses its options into an Options value and sets up a
 * word-art object the way the text editor does: font, caption with CR LF breaks, line spacing of
 * half the size, character spacing 1, and fill and optional outline brushes. It then lays the text
 * out in the chosen style and writes the result as a PNG. Layout failures report the word art's
 * own status message and exit with 1; option errors exit with 2. The printed size is decoded from
 * the PNG bytes written.
 */
#include "cli/cli.h"
#include "cli/cli_colour.h"
#include "cli/cli_options.h"
#include "platform/atomic_file.h"
#include "platform/rounding.h"
#include "wordart/gdi_brush.h"
#include "wordart/word_art.h"
#include "wordart/word_art_sample.h"
#include "wordart/wordart_messages.h"

#include <QColor>
#include <QImage>

#include <optional>

namespace vtl::cli {

namespace {

// The colour number and opacity in percent the paint layers take.
std::pair<qint64, double> layerColor(const QColor& c) {
  // Packs red into the low byte, then green, then blue: red 0x12, green 0x34, blue 0x56 gives
  // 0x563412. Alpha 255 gives 100 percent, and alpha 128 about 50.2.
  return {qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16),
          c.alpha() * 100.0 / 255.0};
}

struct Options {
  QString text;
  // Kept apart from text so that an empty --text still counts as given; the empty caption is then
  // reported by the layout check.
  bool hasText = false;
  int style = 0;
  QString font = QStringLiteral("Times New Roman");
  double size = 36;
  QColor fill = Qt::black;
  // An unset optional means the option was not given. That means no outline, width 1 when an
  // outline is given without a width, and the word art's own alignment.
  std::optional<QColor> outline;
  std::optional<double> outlineWidth;
  std::optional<int> alignment;
  QString out;
};

// Upper bound for both --size and --outline-width.
constexpr double kMaxFontSize = 1000;

}  // namespace

// `vtl wordart --text T [--style 0-7] [--font F] [--size N] [--fill COLOR]
//  [--outline COLOR --outline-width N] [--align left|right|center|fit] --out FILE.png`
CliCommand makeWordArtCommand() {
  CliCommand c;
  c.name = QStringLiteral("wordart");
  c.summary = QStringLiteral("render a word-art text in one of the eight styles as a PNG");
  c.usage = QStringLiteral(
      "usage: vtl wordart --text T [--style 0-7] [--font F] [--size N] [--fill COLOR]\n"
      "                   [--outline COLOR --outline-width N] [--align left|right|center|fit]\n"
      "                   --out FILE.png\n\n"
      "Lays T out between the guides of a word-art style, as the text editor's title text does,\n"
      "and writes it as a PNG with transparency, cropped to the text.\n"
      "A line break in T (LF or CR LF) starts a new line.\n"
      "--style   0 no style, 1 and 2 wave, 3 peak, 4 upper arc, 5 lower arc, 6 crest, 7 ellipse\n"
      "          (default 0)\n"
      "--font    font family (default Times New Roman; its metric twin is used when it is missing)\n"
      "--size    font size in pixels (default 36); line spacing is half of it\n"
      "--fill    text colour (default black); --outline adds an outline pen of --outline-width\n"
      "          pixels (default 1). COLOR: #RRGGBB, #AARRGGBB, a colour name, or R,G,B\n"
      "--align   left, right, center, or fit to the guides (the default)\n"
      "Prints the picture's size on stdout. A text that cannot be laid out prints the word\n"
      "art's message on stderr and exits 1.");
  c.run = [](const QStringList& args, CliContext& ctx) {
    Options o;
    auto usageError = [&](const QString& message) {
      ctx.err << "vtl wordart: " << message << " (see vtl wordart --help)" << Qt::endl;
      return 2;
    };
    static const QStringList valued = {
        QStringLiteral("--text"), QStringLiteral("--style"), QStringLiteral("--font"),
        QStringLiteral("--size"), QStringLiteral("--fill"), QStringLiteral("--outline"),
        QStringLiteral("--outline-width"), QStringLiteral("--align"), QStringLiteral("--out")};
    for (qsizetype i = 0; i < args.size(); ++i) {
      bool missingValue = false;
      // Every argument must be one of the valued options; a bare word or an unknown option is a
      // usage error with exit code 2.
      const auto option = TakeValueOption(args, i, valued, &missingValue);
      if (missingValue) return usageError(args[i] + QStringLiteral(" needs a value"));
      if (!option) return usageError(QStringLiteral("unexpected ") + args[i]);
      const QString& name = option->name;
      const QString& value = option->value;
      bool ok = true;
      if (name == QLatin1String("--text")) {
        o.text = value;
        o.hasText = true;
      } else if (name == QLatin1String("--style")) {
        o.style = value.toInt(&ok);
        if (!ok || o.style < 0 || o.style > 7) return usageError(QStringLiteral("--style must be 0 to 7"));
      } else if (name == QLatin1String("--font")) {
        o.font = value;
      } else if (name == QLatin1String("--size")) {
        o.size = value.toDouble(&ok);
        // Written as a negation so that a NaN size, which fails both comparisons, is also refused.
        if (!ok || !(o.size >= 1 && o.size <= kMaxFontSize)) {
          return usageError(QStringLiteral("--size must be a number from 1 to 1000"));
        }
      } else if (name == QLatin1String("--fill") || name == QLatin1String("--outline")) {
        const auto color = ParseColourOption(value);
        if (!color) return usageError(name + QStringLiteral(": not a colour: ") + value);
        (name == QLatin1String("--fill") ? o.fill : o.outline.emplace()) = *color;
      } else if (name == QLatin1String("--outline-width")) {
        o.outlineWidth = value.toDouble(&ok);
        if (!ok || !(*o.outlineWidth >= 0 && *o.outlineWidth <= kMaxFontSize)) {
          return usageError(QStringLiteral("--outline-width must be a number from 0 to 1000"));
        }
      } else if (name == QLatin1String("--align")) {
        static const QStringList names = {QStringLiteral("left"), QStringLiteral("right"),
                                          QStringLiteral("center")};
        // fit maps to the word art's fit constant; left, right and center map to 0, 1 and 2 by
        // their position in the list.
        if (value == QLatin1String("fit")) o.alignment = wordart::kAlignFit;
        else if (names.contains(value)) o.alignment = int(names.indexOf(value));
        else return usageError(QStringLiteral("--align must be left, right, center or fit"));
      } else if (name == QLatin1String("--out")) {
        o.out = value;
      }
    }
    if (!o.hasText || o.out.isEmpty()) return usageError(QStringLiteral("expected --text T and --out FILE.png"));
    // A width given without an outline colour is refused rather than ignored.
    if (o.outlineWidth && !o.outline) return usageError(QStringLiteral("--outline-width needs --outline"));

    wordart::cWordArt art;
    art.SetFont(wordart::WAFont{o.font, float(o.size), false, false});
    QString caption = o.text;
    // Normalised in two steps: "a\r\nb\nc" first becomes "a\nb\nc" and then "a\r\nb\r\nc". Without
    // the first step, an existing CR LF would become CR CR LF.
    caption.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    caption.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    art.SetCaption(caption);
    // As the text editor sets up its word art.
    art.SetLineSpacing(platform::roundHalfEven(o.size / 2));
    art.SetCharacterSpacing(1);
    if (o.alignment) art.SetAlignment(*o.alignment);
    const auto [fillColor, fillOpacity] = layerColor(o.fill);
    art.Brush(QStringLiteral("Fill"))->SetSolidFillAttributes(fillColor, fillOpacity);
    if (o.outline) {
      const auto [penColor, penOpacity] = layerColor(*o.outline);
      // The outline is set on the Emboss brush, with width 1 when --outline-width is not given.
      art.Brush(QStringLiteral("Emboss"))->SetOutlineAttributes(penColor, penOpacity,
                                                                o.outlineWidth.value_or(1));
    }
    // Checked after normalisation, so an empty --text ends here with the no-text message.
    if (art.Caption().isEmpty()) {
      ctx.err << "vtl wordart: " << wordart::StatusMessage(wordart::kLayoutNoText) << Qt::endl;
      return 1;
    }
    int status = 0;
    if (wordart::BuildStyleBox(art, o.style)) {
      status = art.Rebuild();
    } else {
      // Nothing to measure: lay out in a nominal box for the word art's own code.
      art.ApplyGuideStyle(o.style, float(10 * o.size), float(4 * o.size));
      status = art.Rebuild();
      // A layout that succeeds without a measured style box is still reported as having no
      // outlines.
      if (status == 0) status = wordart::kLayoutNoOutlines;
    }
    if (status != 0) {
      ctx.err << "vtl wordart: " << wordart::StatusMessage(status) << Qt::endl;
      return 1;
    }
    const QByteArray png = art.SaveAsPNG();
    // writeFileAtomically is tried only when the PNG bytes are not empty; either failure gives the
    // same message.
    if (png.isEmpty() || !platform::writeFileAtomically(o.out, png)) {
      ctx.err << "vtl wordart: " << o.out << ": cannot be written" << Qt::endl;
      return 1;
    }
    const QSize size = QImage::fromData(png, "PNG").size();
    ctx.out << o.out << " " << size.width() << "x" << size.height() << Qt::endl;
    return 0;
  };
  return c;
}

}  // namespace vtl::cli
