#include "canvas/layer_picture_codec.h"
#include "cli/cli.h"
#include "cli/cli_album.h"
#include "editor/page_file.h"
#include "editor/spread_render.h"
#include "editor/spreads.h"
#include "platform/atomic_file.h"

#include <QDir>

namespace vtl::cli {

namespace {

// The quality of the print picture, kept for the rendered spreads.
constexpr int kRenderJpegQuality = 90;

}  // namespace

// `vtl render ALBUM.alb --out DIR [--size preview|print]`
CliCommand makeRenderCommand() {
  CliCommand c;
  c.name = QStringLiteral("render");
  c.summary = QStringLiteral("render every spread of an album as a JPEG");
  c.usage = QStringLiteral(
      "usage: vtl render ALBUM.alb --out DIR [--size preview|print]\n\n"
      "Writes every spread, the cover included, to DIR as spread-00.jpg, spread-01.jpg, ...\n"
      "preview (the default): the spread at canvas size, as its page file's preview is drawn.\n"
      "print: at the album's display scale (output pixels per canvas pixel) with every photo\n"
      "prepared again from the album's image folder at full resolution.\n"
      "The album is not changed. Progress is printed on stderr; a spread whose page file\n"
      "cannot be read is skipped with one line on stderr; the command then ends with exit code\n"
      "3 (1 when no spread could be rendered).");
  c.run = [](const QStringList& args, CliContext& ctx) {
    QString album;
    QString out;
    QString size = QStringLiteral("preview");
    for (qsizetype i = 0; i < args.size(); ++i) {
      const QString& a = args[i];
      if ((a == QLatin1String("--out") || a == QLatin1String("--size")) && i + 1 < args.size()) {
        (a == QLatin1String("--out") ? out : size) = args[++i];
      } else if (a.startsWith(QLatin1String("--out="))) {
        out = a.mid(6);
      } else if (a.startsWith(QLatin1String("--size="))) {
        size = a.mid(7);
      } else if (album.isEmpty() && !a.startsWith(QLatin1Char('-'))) {
        album = a;
      } else {
        album.clear();
        break;
      }
    }
    if (album.isEmpty() || out.isEmpty()) {
      ctx.err << "vtl render: expected ALBUM.alb --out DIR (see vtl render --help)" << Qt::endl;
      return 2;
    }
    const bool print = size == QLatin1String("print");
    if (!print && size != QLatin1String("preview")) {
      ctx.err << "vtl render: --size must be preview or print, not " << size << Qt::endl;
      return 1;
    }
    editor::AlbumSession s;
    if (!OpenAlbumForCommand(QStringLiteral("render"), album, s, ctx)) return 1;
    if (!QDir().mkpath(out)) {
      ctx.err << "vtl render: " << out << ": cannot make the folder" << Qt::endl;
      return 1;
    }
    const double scale = print ? s.displayScale : 1.0;
    const int count = static_cast<int>(s.record.Pages.size());
    const int digits = std::max(2, static_cast<int>(QString::number(count - 1).size()));
    canvas::JpegCodec codec;
    int failures = 0;
    for (int i = 0; i < count; ++i) {
      const QString name = QStringLiteral("spread-%1.jpg").arg(i, digits, 10, QLatin1Char('0'));
      // Loaded without saving the spread before it: rendering changes nothing.
      s.currentSpread = i;
      if (!editor::LoadPageFile(s, editor::SafePageFilePath(s, i))) {
        ctx.err << "vtl render: spread " << i << " (" << s.record.Pages[i].PageFile
                << "): the page file cannot be read; skipped" << Qt::endl;
        ++failures;
        continue;
      }
      const QImage picture = editor::RenderSpread(s, scale, print);
      QByteArray jpeg;
      if (picture.isNull() ||
          !codec.append(jpeg, canvas::preparePicture(picture).image, kRenderJpegQuality) ||
          !platform::writeFileAtomically(QDir(out).filePath(name), jpeg)) {
        ctx.err << "vtl render: " << QDir(out).filePath(name) << ": cannot be written" << Qt::endl;
        return 1;
      }
      ctx.err << "[" << (i + 1) << "/" << count << "] " << name << " " << picture.width() << "x"
              << picture.height() << Qt::endl;
    }
    if (failures == 0) return 0;
    return failures == count ? kFailedExitCode : kPartialExitCode;
  };
  return c;
}

}  // namespace vtl::cli
