// `vtl add-text`: a text item on a page, as the tool panel's "添加文字" and
// the text editor's OK make one: added and committed through the editor
// facade, at page resolution, with the record values the editor writes.
#include "cli/cli.h"
#include "cli/cli_album.h"
#include "cli/cli_colour.h"
#include "cli/cli_options.h"
#include "editor/apply_template.h"
#include "editor/editor_facade.h"
#include "editor/frames.h"
#include "platform/rounding.h"
#include "wordart/text_item.h"

#include <optional>

namespace vtl::cli {

namespace {

// Packs the red, green and blue of c into the word-art colour value; alpha is dropped.
quint32 windowsColour(const QColor& c) { return wordart::WindowsColour(c.red(), c.green(), c.blue()); }

// Either both are set or neither, which is checked after parsing.
struct Placement {
  std::optional<double> x, y;  // millimetres from the page's top-left corner
};

// Millimetres on the printed page in canvas pixels.
double canvasPixels(const editor::AlbumSession& s, double mm) {
  // Converts millimetres to inches, then to pixels at the album resolution Res, then divides by
  // the display scale (taken as 1 when not positive). For example, 25.4 mm at Res 300 and scale 2
  // gives 150 pixels.
  return mm / 25.4 * s.record.Res / (s.displayScale > 0 ? s.displayScale : 1.0);
}

}  // namespace

// `vtl add-text ALBUM.alb SPREAD SIDE --text T [--wordart --style 0-7] ...`
CliCommand makeAddTextCommand() {
  CliCommand c;
  c.name = QStringLiteral("add-text");
  c.summary = QStringLiteral("add a text or word-art item to a page");
  c.usage = QStringLiteral(
      "usage: vtl add-text ALBUM.alb SPREAD SIDE --text T [--wordart [--style 0-7]] [--font F]\n"
      "                    [--size N] [--bold] [--italic] [--align left|center|right|fit]\n"
      "                    [--color C] [--outline C] [--outline-width N] [--opacity 0-255]\n"
      "                    [--shadow C] [--shadow-width N] [--x MM --y MM]\n\n"
      "Adds a text item to page SIDE (0 or left, 1 or right) of spread SPREAD, as the tool\n"
      "panel's \"添加文字\" and the text editor's OK do: plain text, or with --wordart title\n"
      "text in one of the eight styles; rendered at page resolution and saved with the album.\n"
      "A line break in T (LF or CR LF) starts a new line.\n"
      "--style   0 no style, 1 and 2 wave, 3 peak, 4 upper arc, 5 lower arc, 6 crest, 7 ellipse\n"
      "--font    font family (default Times New Roman); --size in points, 1 to 500 (default 16)\n"
      "--align   left, center, right, or fit (the default; plain text is justified)\n"
      "--color   text colour (default black). COLOR: #RRGGBB, a colour name, or R,G,B\n"
      "--outline outline colour of word art; --outline-width its pen in pixels, 0 to 100\n"
      "          (default 1 with --outline, 0 without)\n"
      "--opacity of the item, 0 (invisible) to 255 (default)\n"
      "--shadow  shadow colour of word art; --shadow-width its size, 0 to 100 (default 3 with\n"
      "          --shadow; black when only the width is given)\n"
      "--x, --y  the item's top-left corner in millimetres from the page's top-left corner;\n"
      "          it is kept a centimetre inside the page (two at the fold), as a drag keeps it.\n"
      "          Without them the item is centred on the page.\n"
      "Prints the item's frame number, size and place. A text that cannot be rendered (too\n"
      "much text) shows the editor's message and exits 1; the album is left as it was.");
  c.run = [](const QStringList& args, CliContext& ctx) {
    const QString name = QStringLiteral("add-text");
    // Returns 2, the same as kUsageExitCode, with a free message instead of UsageError's
    // expected-form.
    auto usageError = [&](const QString& message) {
      ctx.err << "vtl add-text: " << message << " (see vtl add-text --help)" << Qt::endl;
      return 2;
    };
    // args[0] is the album, args[1] the spread and args[2] the side; options start at index 3.
    if (args.size() < 3) return usageError(QStringLiteral("expected ALBUM.alb SPREAD SIDE"));
    // The side word is case-insensitive, so LEFT and Right are both accepted.
    const QString sideText = args[2].toLower();
    int side = -1;
    if (sideText == QLatin1String("0") || sideText == QLatin1String("left")) side = 0;
    if (sideText == QLatin1String("1") || sideText == QLatin1String("right")) side = 1;
    if (side < 0) return usageError(QStringLiteral("SIDE must be 0 (left) or 1 (right), not ") + args[2]);

    wordart::TextItemSettings settings;
    settings.alignment = wordart::kTextAlignFit;
    QString text;
    bool hasText = false, hasStyle = false;
    std::optional<QColor> outline, shadow;
    std::optional<int> outlineWidth, shadowWidth;
    Placement place;
    // The options that take a value. Any other word after SIDE, except the three flags, is
    // rejected as unexpected.
    static const QStringList valued = {
        QStringLiteral("--text"), QStringLiteral("--style"), QStringLiteral("--font"),
        QStringLiteral("--size"), QStringLiteral("--align"), QStringLiteral("--color"),
        QStringLiteral("--outline"), QStringLiteral("--outline-width"), QStringLiteral("--opacity"),
        QStringLiteral("--shadow"), QStringLiteral("--shadow-width"), QStringLiteral("--x"),
        QStringLiteral("--y")};
    // A whole number within inclusive bounds. Non-numbers and values outside [low, high] both give
    // nullopt, for example --style 8 or --style x.
    auto number = [](const QString& value, int low, int high) -> std::optional<int> {
      bool ok = false;
      const int n = value.toInt(&ok);
      if (!ok || n < low || n > high) return std::nullopt;
      return n;
    };
    // Options may repeat, and the last value of each wins.
    for (qsizetype i = 3; i < args.size(); ++i) {
      if (args[i] == QLatin1String("--wordart")) { settings.wordArt = true; continue; }
      if (args[i] == QLatin1String("--bold")) { settings.bold = true; continue; }
      if (args[i] == QLatin1String("--italic")) { settings.italic = true; continue; }
      bool missingValue = false;
      const auto option = TakeValueOption(args, i, valued, &missingValue);
      if (missingValue) return usageError(args[i] + QStringLiteral(" needs a value"));
      if (!option) return usageError(QStringLiteral("unexpected ") + args[i]);
      const QString& o = option->name;
      const QString& value = option->value;
      if (o == QLatin1String("--text")) {
        text = value;
        hasText = true;
      } else if (o == QLatin1String("--style")) {
        const auto n = number(value, 0, 7);
        if (!n) return usageError(QStringLiteral("--style must be 0 to 7"));
        settings.style = *n;
        hasStyle = true;
      } else if (o == QLatin1String("--font")) {
        if (value.trimmed().isEmpty()) return usageError(QStringLiteral("--font needs a family"));
        settings.fontFamily = value;
      } else if (o == QLatin1String("--size")) {
        const auto n = number(value, wordart::kMinTextFontSize, wordart::kMaxTextFontSize);
        if (!n) return usageError(QStringLiteral("--size must be 1 to 500"));
        settings.fontSize = *n;
      } else if (o == QLatin1String("--align")) {
        static const QStringList names = {QStringLiteral("left"), QStringLiteral("right"),
                                          QStringLiteral("center"), QStringLiteral("fit")};
        if (!names.contains(value)) return usageError(QStringLiteral("--align must be left, center, right or fit"));
        // The position in names is the stored alignment value (left 0, right 1, center 2, fit 3),
        // so the list order is significant.
        settings.alignment = int(names.indexOf(value));
      } else if (o == QLatin1String("--opacity")) {
        const auto n = number(value, 0, 255);
        if (!n) return usageError(QStringLiteral("--opacity must be 0 to 255"));
        settings.opacity = *n;
      } else if (o == QLatin1String("--outline-width") || o == QLatin1String("--shadow-width")) {
        const auto n = number(value, 0, 100);
        if (!n) return usageError(o + QStringLiteral(" must be 0 to 100"));
        (o == QLatin1String("--outline-width") ? outlineWidth : shadowWidth) = *n;
      } else if (o == QLatin1String("--x") || o == QLatin1String("--y")) {
        bool ok = false;
        const double mm = value.toDouble(&ok);
        // The negated range test also rejects NaN, because every comparison with NaN is false. The
        // upper limit is 10000 mm.
        if (!ok || !(mm >= 0 && mm <= 10000)) return usageError(o + QStringLiteral(" must be millimetres from 0"));
        (o == QLatin1String("--x") ? place.x : place.y) = mm;
      } else {  // --color, --outline, --shadow
        // Only --color, --outline and --shadow reach here, since every other valued option was
        // handled above.
        const auto colour = ParseColourOption(value);
        if (!colour) return usageError(o + QStringLiteral(": not a colour: ") + value);
        // --color is converted now. Outline and shadow stay as QColor until after parsing, because
        // the defaults of their widths depend on whether they were given.
        if (o == QLatin1String("--color")) settings.textColour = windowsColour(*colour);
        else if (o == QLatin1String("--outline")) outline = *colour;
        else shadow = *colour;
      }
    }
    // Missing text is checked after the loop, so --text may appear anywhere among the options.
    if (!hasText) return usageError(QStringLiteral("expected --text T"));
    if (place.x.has_value() != place.y.has_value()) return usageError(QStringLiteral("--x and --y go together"));
    // Any word-art-only option without --wordart is a usage error, even --outline-width 0.
    const bool artOnly = hasStyle || outline || outlineWidth || shadow || shadowWidth;
    if (artOnly && !settings.wordArt) {
      return usageError(QStringLiteral("--style, --outline and --shadow are for --wordart"));
    }
    if (outline) settings.outlineColour = windowsColour(*outline);
    // An explicit width wins. Otherwise the outline width is 1 and the shadow width 3 when their
    // colour was given, and 0 when it was not. So --shadow-width 5 alone leaves shadowColour at
    // its settings default.
    settings.outlineWidth = outlineWidth.value_or(outline ? 1 : 0);
    if (shadow) settings.shadowColour = windowsColour(*shadow);
    settings.shadowWidth = shadowWidth.value_or(shadow ? 3 : 0);
    // CR LF becomes LF before the RTF is built, so Windows line breaks come out as single line
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The RTF is built last, after every setting is final, because it is made from settings.
    settings.rtf = wordart::PlainTextRtf(text, settings);

    editor::AlbumSession s;
    editor::EditorFacade facade(s);
    // Without a job runner the album is read by ReadAlbum alone, with no photo pool.
    if (OpenAlbumForCommand(name, args[0], s, nullptr, ctx) != 0) return 1;
    if (!s.isOpen()) {
      ctx.err << "vtl add-text: " << args[0] << ": the album has no name" << Qt::endl;
      return 1;
    }
    facade.setAlbumFile(args[0]);
    // The last valid spread is Pages.size() - 1. An album with no pages gives -1, and ParseIndex
    // then reports that it has no spreads.
    const auto spread = ParseIndex(name, QStringLiteral("SPREAD"),
                                   args[1], static_cast<int>(s.record.Pages.size()) - 1, ctx);
    if (!spread) return 1;
    // Refused before anything in the session is changed.
    if (*spread == editor::kFlyleafSpread && side == 0) {
      ctx.err << "vtl add-text: the left page of the flyleaf spread takes no text" << Qt::endl;
      return 1;
    }
    // The spread is selected only when it is not already current; a failed selection exits 1.
    if (*spread != s.currentSpread && !facade.selectSpread(*spread)) return 1;
    facade.selectSide(side);
    // addTextItem returns the new frame number; 0 or less means none was added.
    const int frame = facade.addTextItem();
    if (frame <= 0) {
      ctx.err << "vtl add-text: no text item can be added there" << Qt::endl;
      return 1;
    }
    // A failure is shown by the facade (the editor's message).
    if (!facade.commitTextItem(frame, settings)) return 1;
    // Placement is applied after the commit, as a drag of the selected frame by the distance from
    // where the commit put it, at scale 1.0. The drag therefore keeps the item inside the page as
    // an interactive drag would.
    if (place.x) {
      const QRect now = s.canvas.layerRect(editor::ContentLayer(frame));
      // The right page shifts x by one page width. For example, side 1, page width 2000, and --x
      // 25.4 at Res 300 with display scale 1 give left = 2000 + 300 = 2300.
      const int left = side * s.pageWidth() + platform::roundHalfEven(canvasPixels(s, *place.x));
      const int top = platform::roundHalfEven(canvasPixels(s, *place.y));
      facade.selectFrame(frame);
      facade.dragSelectedFrame(left - now.left(), top - now.top(), 1.0);
      // Ends the drag gesture before the album is saved.
      facade.endGesture();
    }
    // A save failure exits 1 with nothing printed on out.
    if (!SaveOpenAlbum(name, s, args[0], ctx)) return 1;
    // The layer is read back from the canvas after any drag, so the printed place is the final
    // one.
    const canvas::Layer& layer = s.canvas.layer(editor::ContentLayer(frame));
    ctx.out << "added " << (settings.wordArt ? "word-art" : "text") << " item " << frame << " to the "
            << (side == 0 ? "left" : "right") << " page of spread " << SpreadLabel(s, *spread) << ": "
            << layer.picture.width() << "x" << layer.picture.height() << " pixels at canvas ("
            << layer.left << ", " << layer.top << ") size " << layer.width << "x" << layer.height
            << "\n";
    return 0;
  };
  return c;
}

}  // namespace vtl::cli
