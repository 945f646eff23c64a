/*
 * Implements `vtl photo-effect`. The arguments become an EffectSettings, a tool number and a zoom.
 * The input photo is size-checked and decoded, photoedit::ApplyEffect runs with a progress
 * callback that can stop it, and the result is encoded in memory and written to OUT. Parsing keeps
 * a fixed order: flags are stripped first, then valued options and file words are read, then
 * --strength is checked against the chosen tool. Every usage problem exits with kUsageExitCode
 * before the input is opened.
 */
#include "canvas/photo_decoder.h"
#include "canvas/photo_size_limit.h"
#include "cli/cli.h"
#include "cli/cli_colour.h"
#include "cli/cli_options.h"
#include "cli/terminal_progress.h"
#include "photoedit/effects/effect_tools.h"
#include "platform/atomic_file.h"

#include <QBuffer>
#include <QColor>
#include <QFileInfo>
#include <QImageWriter>

#include <unistd.h>

#include <cmath>
#include <optional>

namespace vtl::cli {

namespace {

// JPEG quality handed to QImageWriter; it is only set when the output format is jpg.
constexpr int kEffectJpegQuality = 90;

// The picture format the output's suffix asks for; empty when not one we write.
QByteArray outputFormat(const QString& path) {
  // The suffix is lower-cased, so "OUT.JPEG" gives "jpg". A name without a suffix, or "out.tif",
  // gives an empty format, which the caller reports as a usage error.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) return "jpg";
  if (suffix == QLatin1String("png")) return "png";
  return {};
}

}  // namespace

// `vtl photo-effect IN OUT --tool 0-11 [options]`
CliCommand makePhotoEffectCommand() {
  CliCommand c;
  c.name = QStringLiteral("photo-effect");
  c.summary = QStringLiteral("apply one of the photo editor's twelve effect tools to a photo");
  c.usage = QStringLiteral(
      "usage: vtl photo-effect IN OUT.jpg|OUT.png --tool 0-11 [--strength N] [--tone 0-3]\n"
      "                        [--color COLOR] [--brightness N] [--contrast N] [--saturation N]\n"
      "                        [--white-balance N] [--skin N] [--mirror] [--flip] [--auto-color]\n"
      "                        [--zoom Z]\n\n"
      "Applies a tool of the photo editing window to the photo IN and writes the result to OUT\n"
      "(JPEG at quality 90, or PNG). IN is never changed.\n"
      "--tool      0 black and white, 1 old photo, 2 film grain, 3 studio style, 4 slide film,\n"
      "            5 oil painting, 6 colour overlay, 7 sketch, 8 impressionist, 9 beautify,\n"
      "            10 basic adjustment, 11 soft focus\n"
      "--strength  the tool's slider: a strength from 0 to 100, or for film grain (1-10), oil\n"
      "            painting (1-20), impressionist (2-30) and soft focus (1-40) a size in pixels;\n"
      "            without it the window's initial value\n"
      "--tone      studio style: 0 retro, 1 warm yellow, 2 cool blue, 3 cool green\n"
      "--color     colour overlay: #RRGGBB, a colour name, or R,G,B\n"
      "basic adjustment: --brightness, --contrast, --saturation, --white-balance from -100 to\n"
      "            100, --skin (skin-tone optimisation) from 0 to 100, --mirror (left to right),\n"
      "            --flip (top to bottom), --auto-color (automatic colour levels)\n"
      "--zoom      the zoom (0.01 to 16) the photo is seen at: sizes are divided by it, so that\n"
      "            the result looks as a preview at that zoom did (default 1)\n"
      "Prints OUT and its size. Progress is printed on stderr; Ctrl-C stops the effect and\n"
      "writes nothing (exit 130).");
  c.run = [](const QStringList& args, CliContext& ctx) {
    auto usageError = [&](const QString& message) {
      ctx.err << "vtl photo-effect: " << message << " (see vtl photo-effect --help)" << Qt::endl;
      return kUsageExitCode;
    };
    // Maps each integer option to where its value goes and to the range accepted while parsing.
    // The two negative slider values pick a special destination instead of an index into
    // settings.slider.
    struct IntOption {
      const char* name;
      int slider;  // -1: the tool's own slider; -2: skin
      int minimum, maximum;
    };
    static const IntOption intOptions[] = {
        {"--strength", -1, -100, 100},        {"--brightness", photoedit::kSliderBrightness, -100, 100},
        {"--contrast", photoedit::kSliderContrast, -100, 100},
        {"--saturation", photoedit::kSliderSaturation, -100, 100},
        {"--white-balance", photoedit::kSliderWhiteBalance, -100, 100}, {"--skin", -2, 0, 100}};
    // Lists every word that takes a value, the integer options included. This lets TakeValueOption
    // consume the following word even when it starts with '-', as in "--brightness -20".
    QStringList valued = {QStringLiteral("--tool"), QStringLiteral("--tone"), QStringLiteral("--color"),
                          QStringLiteral("--zoom")};
    for (const IntOption& o : intOptions) valued << QString::fromLatin1(o.name);

    QStringList rest = args;
    photoedit::EffectSettings settings = photoedit::DefaultEffectSettings();
    // Flags are removed from the list before the loop, so a flag word is never read as a file or
    // as an option's value.
    settings.mirror = TakeFlag(rest, {QStringLiteral("--mirror")});
    settings.flip = TakeFlag(rest, {QStringLiteral("--flip")});
    settings.autoColour = TakeFlag(rest, {QStringLiteral("--auto-color")});
    std::optional<int> tool, strength;
    double zoom = 1.0;
    QStringList files;
    for (qsizetype i = 0; i < rest.size(); ++i) {
      bool missingValue = false;
      const auto option = TakeValueOption(rest, i, valued, &missingValue);
      // When the value is missing, i was not advanced, so rest[i] is still the option's own name.
      if (missingValue) return usageError(rest[i] + QStringLiteral(" needs a value"));
      if (!option) {
        // Any other word starting with '-' is refused; every remaining word is collected as IN or
        // OUT, in order.
        if (rest[i].startsWith(QLatin1Char('-'))) return usageError(QStringLiteral("unexpected ") + rest[i]);
        files << rest[i];
        continue;
      }
      const QString& name = option->name;
      bool ok = false;
      if (name == QLatin1String("--tool")) {
        const int value = option->value.toInt(&ok);
        if (!ok || value < 0 || value >= photoedit::kEffectToolCount) {
          return usageError(QStringLiteral("--tool must be 0 to 11"));
        }
        tool = value;
      } else if (name == QLatin1String("--tone")) {
        settings.tone = option->value.toInt(&ok);
        if (!ok || settings.tone < 0 || settings.tone >= photoedit::kStudioToneCount) {
          return usageError(QStringLiteral("--tone must be 0 to 3"));
        }
      } else if (name == QLatin1String("--color")) {
        const auto colour = ParseColourOption(option->value);
        if (!colour) return usageError(QStringLiteral("--color: not a colour: ") + option->value);
        settings.colour = colour->rgb();
      } else if (name == QLatin1String("--zoom")) {
        zoom = option->value.toDouble(&ok);
        // Infinite and NaN values are rejected before the range check.
        if (!ok || !std::isfinite(zoom) || zoom < 0.01 || zoom > 16) {
          return usageError(QStringLiteral("--zoom must be a number from 0.01 to 16"));
        }
      } else {
        // Only the entry whose name matches takes effect; a repeated option overwrites the earlier
        // value.
        for (const IntOption& o : intOptions) {
          if (name != QLatin1String(o.name)) continue;
          const int value = option->value.toInt(&ok);
          if (!ok || value < o.minimum || value > o.maximum) {
            return usageError(name + QStringLiteral(" must be %1 to %2").arg(o.minimum).arg(o.maximum));
          }
          // Here --strength is only checked against -100 to 100. Its tool-specific range is
          // checked after the loop, because --tool may come after it.
          if (o.slider == -1) strength = value;
          else if (o.slider == -2) settings.skin = value;
          else settings.slider[o.slider] = value;
        }
      }
    }
    // Exactly two file words, IN then OUT, and a --tool are required; a third word and a missing
    // tool give the same usage line.
    if (files.size() != 2 || !tool) return usageError(QStringLiteral("expected IN OUT --tool 0-11"));
    const auto effect = static_cast<photoedit::EffectTool>(*tool);
    const QString& in = files[0];
    const QString& out = files[1];
    const QByteArray format = outputFormat(out);
    if (format.isEmpty()) return usageError(QStringLiteral("OUT must end in .jpg, .jpeg or .png"));
    // --strength sets the first slider in the tool's controls list. A value of 50, for example,
    // passes the parse check but is refused here when that slider's range is narrower, as for a
    // size in pixels.
    if (strength) {
      const std::vector<int> sliders = photoedit::EffectToolControls(effect).sliders;
      // The basic adjustment takes its sliders from the named options instead, so a --strength for
      // it is refused.
      if (effect == photoedit::EffectTool::BasicAdjustment) {
        return usageError(QStringLiteral("the basic adjustment takes --brightness, --contrast, "
                                         "--saturation, --white-balance and --skin, not --strength"));
      }
      const photoedit::SliderRange range = photoedit::EffectSliderRange(sliders.front());
      if (*strength < range.minimum || *strength > range.maximum) {
        return usageError(QStringLiteral("--strength must be %1 to %2 for this tool")
                              .arg(range.minimum)
                              .arg(range.maximum));
      }
      settings.slider[sliders.front()] = *strength;
    }

    // The pixel size is checked against the limit before decodePhoto is called, so an oversized
    // photo is refused without being decoded.
    const auto size = canvas::photoPixelSize(in);
    if (!size) {
      ctx.err << "vtl photo-effect: " << in << ": not a photo that can be read" << Qt::endl;
      return kFailedExitCode;
    }
    if (!canvas::isPhotoSizeWithinLimit(*size)) {
      ctx.err << "vtl photo-effect: " << in << ": " << size->width() << "x" << size->height()
              << " is larger than a photo may be" << Qt::endl;
      return kFailedExitCode;
    }
    QImage picture = canvas::decodePhoto(in, QSize(), canvas::PhotoCaching::DontKeep);
    if (picture.isNull()) {
      ctx.err << "vtl photo-effect: " << in << ": not a photo that can be read" << Qt::endl;
      return kFailedExitCode;
    }

    photoedit::EffectOutcome outcome;
    {
      // The callback forwards the percentage and returns false once a cancel has been requested,
      // which lets ApplyEffect end with Stopped. The block also ends the progress display before
      // any result line is printed.
      TerminalProgress progress(ctx.err, isatty(STDERR_FILENO) != 0);
      progress.begin(photoedit::EffectToolCaption(effect));
      outcome = photoedit::ApplyEffect(picture, effect, settings, zoom, [&](int percent) {
        progress.setPercent(percent);
        return !progress.cancelRequested();
      });
      progress.finish(outcome == photoedit::EffectOutcome::Done);
    }
    // A stopped effect exits before the encoding below, so OUT is not touched.
    if (outcome == photoedit::EffectOutcome::Stopped) {
      ctx.err << "vtl photo-effect: stopped; nothing written" << Qt::endl;
      return 130;
    }

    // The picture is encoded into memory first, so a failed encoding never reaches OUT and
    // writeFileAtomically receives only finished bytes.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (format == "jpg") writer.setQuality(kEffectJpegQuality);
    // JPEG stores no alpha channel, so the picture is converted to Format_RGB32 before writing;
    // PNG keeps the picture's own format.
    const QImage toWrite = format == "jpg" ? picture.convertToFormat(QImage::Format_RGB32) : picture;
    if (!writer.write(toWrite) || !platform::writeFileAtomically(out, bytes)) {
      ctx.err << "vtl photo-effect: " << out << ": cannot be written" << Qt::endl;
      return kFailedExitCode;
    }
    // Standard output gets only OUT and its pixel size, e.g. "out.jpg 4000x3000".
    ctx.out << out << " " << picture.width() << "x" << picture.height() << Qt::endl;
    return 0;
  };
  return c;
}

}  // namespace vtl::cli
