/*
 * Runs the command-line template tool. RunTemplateTool takes the first argument as the command and
 * hands the rest to one handler per command. Each handler returns 0 on success, 1 after printing
 * its problem on err, and -1 when its arguments do not fit the command's form. A -1, or a command
 * that matches no handler, prints the usage text on err and exits with 2. Build's dependency file,
 * Render's picture and the mock-ups are written through atomic-file helpers.
 */
#include "authoring/cli.h"

#include "album/album_list_entry.h"
#include "authoring/book_mockup.h"
#include "authoring/contact_sheet.h"
#include "authoring/product_build.h"
#include "authoring/product_source.h"
#include "authoring/template_build.h"
#include "authoring/template_source.h"
#include "canvas/compositor.h"
#include "platform/atomic_file.h"
#include "template/template_file.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace vtl::authoring {
namespace {

// A dependency file in the form ninja and make read: the target, a colon, the
// inputs; blanks in names escaped.
QString DepfileText(const QString& target, const QStringList& inputs) {
  auto escaped = [](QString path) { return path.replace(QLatin1Char(' '), QLatin1String("\\ ")); };
  QString text = escaped(target) + QLatin1Char(':');
  // Each input goes on its own continuation line: for target t and inputs a and b the text is "t:
  // \", then "  a \", then "  b", then a newline.
  for (const QString& input : inputs) text += QLatin1String(" \\\n  ") + escaped(input);
  return text + QLatin1Char('\n');
}

int Build(const QStringList& args, QTextStream& err) {
  QStringList positional;
  QString depfile;
  for (int i = 0; i < args.size(); ++i) {
    // --depfile may stand anywhere among the arguments and takes the argument after it as the
    // dependency file path.
    if (args[i] == QLatin1String("--depfile") && i + 1 < args.size()) {
      depfile = args[++i];
    } else {
      positional << args[i];
    }
  }
  // Exactly the source and the output path must remain; any other count returns -1, so the caller
  // prints usage.
  if (positional.size() != 2) return -1;
  SourceError error;
  TemplateSource source;
  // The parsed source is handed back so that its inputs can be listed in the dependency file.
  if (!BuildTemplateFile(positional[0], positional[1], error, &source)) {
    err << error.text() << Qt::endl;
    return 1;
  }
  if (!depfile.isEmpty()) {
    // The source file comes first as an absolute path, followed by what TemplateInputs reports;
    // the target is written as given on the command line.
    const QStringList inputs = QStringList{QFileInfo(positional[0]).absoluteFilePath()} + TemplateInputs(source);
    // This is reached only after the template file was built, so a failed build never writes a
    // dependency file.
    if (!platform::writeFileAtomically(depfile, DepfileText(positional[1], inputs).toUtf8())) {
      err << depfile << ": cannot be written" << Qt::endl;
      return 1;
    }
  }
  return 0;
}

int Product(const QStringList& args, QTextStream& err) {
  if (args.size() != 4) return -1;
  SourceError error;
  const std::optional<ProductSource> product = ParseProductSource(args[0], error);
  // A parse failure and a build failure both leave their message in the same SourceError, so one
  // print covers both.
  if (!product || !BuildProduct(*product, args[1], args[2], args[3], error)) {
    err << error.text() << Qt::endl;
    return 1;
  }
  return 0;
}

// Draws a template source as the compositor does, for a designer's look.
int Render(const QStringList& args, QTextStream& err) {
  // Either two arguments, or two followed by "--width N" in exactly that position.
  if (args.size() != 2 && !(args.size() == 4 && args[2] == QLatin1String("--width"))) return -1;
  int width = 1200;
  // The width must be a whole number from 16 to 10000; anything else is a usage error.
  if (args.size() == 4 && (!ParseWhole(args[3], width) || width < 16 || width > 10000)) return -1;
  SourceError error;
  const std::optional<TemplateSource> source = ParseTemplateSource(args[0], error);
  // MakeTemplate runs only when parsing worked, and both failures report through the same error.
  const std::optional<BuiltTemplate> built = source ? MakeTemplate(*source, error) : std::nullopt;
  if (!built) {
    err << error.text() << Qt::endl;
    return 1;
  }
  canvas::RenderRequest request;
  // The scale makes the picture `width` pixels wide: a template 2400 wide at the default 1200
  // renders at 0.5.
  request.scale = static_cast<double>(width) / built->image.width();
  const QImage picture = canvas::RenderLayeredImage(built->image, request);
  // A null render is reported as a write failure too; the lambda's result is whether the PNG save
  // into the given device succeeded.
  if (picture.isNull() || !platform::replaceFileAtomically(args[1], [&](QIODevice& out) {
        return picture.save(&out, "PNG");
      })) {
    err << args[1] << ": cannot be written" << Qt::endl;
    return 1;
  }
  return 0;
}

// Writes "0.abt", "1.abt" and "2.abt" into the folder.
int Mockups(const QStringList& args, QTextStream& err) {
  if (args.size() != 1) return -1;
  QString why;
  // WriteBookMockups stops at the first failing class, so the files of earlier classes may already
  // be written.
  if (!WriteBookMockups(args[0], &why)) {
    err << args[0] << ": " << why << Qt::endl;
    return 1;
  }
  return 0;
}

// Prints the percentage on the terminal as the sheet grows.
class TerminalProgress : public platform::Progress {
 public:
  explicit TerminalProgress(QTextStream& out) : m_out(out) {}
  void setPercent(int percent) override {
    // Prints only when the percent enters a new tenth: the calls 3, 7, 12 print 3 and 12.
    if (percent / 10 == m_lastTenth) return;
    m_lastTenth = percent / 10;
    m_out << percent << "%" << Qt::endl;
  }

 private:
  QTextStream& m_out;
  // Starts at -1 so that the first call prints, even at 0 percent.
  int m_lastTenth = -1;
};

// The ".tpt" files of a folder whose header kind is `kind`, by file name.
QStringList TemplatesOfKind(const QString& folder, int kind) {
  QStringList paths;
  // Both lower- and upper-case extensions match, and the list comes back sorted by name.
  const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.tpt"), QStringLiteral("*.TPT")},
                                                        QDir::Files, QDir::Name);
  for (const QFileInfo& file : files) {
    templates::TemplateHeader header;
    // Files whose header cannot be read are left out without any message.
    if (templates::ReadTemplateHeader(file.filePath(), header) && header.kind == kind) {
      paths << file.filePath();
    }
  }
  return paths;
}

int Sheet(const QStringList& args, QTextStream& out, QTextStream& err) {
  if (args.size() != 2 && !(args.size() == 4 && args[2] == QLatin1String("--kind"))) return -1;
  int kind = -1;
  // A kind of -1 means every template of the folder; a kind that is given must be a whole number
  // of 0 or more.
  if (args.size() == 4 && (!ParseWhole(args[3], kind) || kind < 0)) return -1;
  QString why;
  ContactSheetReport report;
  // Progress lines are written to err.
  TerminalProgress progress(err);
  platform::Progress quiet;
  // A build log gets one line per sheet; a person at a terminal sees it grow.
  platform::Progress& shown = isatty(fileno(stderr)) ? static_cast<platform::Progress&>(progress) : quiet;
  bool drawn = false;
  if (kind < 0) {
    drawn = DrawContactSheet(args[0], args[1], &why, &report, &shown);
  } else {
    const QStringList paths = TemplatesOfKind(args[0], kind);
    const QString size = album::SizeClassName(kind);
    // The title uses the size class name when SizeClassName knows the kind, otherwise the folder
    // name and the kind number.
    const QString title = size.isEmpty() ? QStringLiteral("%1 (kind %2)").arg(QDir(args[0]).dirName()).arg(kind)
                                         : QStringLiteral("%1 templates (size class %2)").arg(size).arg(kind);
    // An empty selection fails before any drawing; the comma expression sets the reason and yields
    // false.
    drawn = paths.isEmpty() ? (why = QStringLiteral("no template of kind %1 in %2").arg(kind).arg(args[0]), false)
                            : DrawContactSheet(paths, args[1], &why, title, &report, &shown);
  }
  if (!drawn) {
    err << args[1] << ": " << why << Qt::endl;
    return 1;
  }
  for (const QString& problem : report.problems) err << problem << Qt::endl;
  out << "wrote " << args[1] << ": " << report.templates << " templates" << Qt::endl;
  // Problems in the report make the status 1 even though the sheet was written and its summary
  // printed.
  return report.problems.isEmpty() ? 0 : 1;
}

// Reads every source given and reports each error; nothing is written.
int Check(const QStringList& args, QTextStream& out, QTextStream& err) {
  if (args.isEmpty()) return -1;
  int bad = 0;
  for (const QString& path : args) {
    SourceError error;
    bool ok = false;
    // Sources are told apart by extension alone: anything not ending in ".product" is read as a
    // template source.
    if (path.endsWith(QLatin1String(".product"))) {
      ok = ParseProductSource(path, error).has_value();
    } else {
      const std::optional<TemplateSource> source = ParseTemplateSource(path, error);
      // Fonts and pictures are only known once laid out.
      ok = source && MakeTemplate(*source, error).has_value();
    }
    if (!ok) {
      err << error.text() << Qt::endl;
      ++bad;
    }
  }
  // Three sources with one bad one print "2 of 3 sources are sound" and return 1.
  out << (args.size() - bad) << " of " << args.size() << " sources are sound" << Qt::endl;
  return bad == 0 ? 0 : 1;
}

}  // namespace

QString TemplateToolUsage() {
  return QStringLiteral(
      "usage: vtl-template COMMAND ...\n"
      "  build SOURCE.tpl OUT.tpt [--depfile FILE]\n"
      "      lay out a template source and write the template file\n"
      "  product SOURCE.product TEMPLATEDIR OUT.TPK OUT.abm\n"
      "      pack the product's templates (TEMPLATEDIR/ID.tpt) with its description into a package\n"
      "      and install it to get the product album file\n"
      "  render SOURCE.tpl OUT.png [--width PIXELS]\n"
      "      draw a template source as a PNG picture (1200 pixels wide unless told)\n"
      "  mockups OUTDIR\n"
      "      draw the book mock-ups 0.abt, 1.abt and 2.abt (one per size class) into OUTDIR\n"
      "  sheet DIR OUT.png [--kind KIND]\n"
      "      draw a contact sheet of every template of DIR (or of those of one kind, the size\n"
      "      class of the catalogue's templates): preview, name, frame count\n"
      "  check SOURCE...\n"
      "      read template (.tpl) and product (.product) sources and report every error\n"
      "Sources are described in docs/template-sources.md.\n");
}

int RunTemplateTool(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  // With no arguments value(0) gives an empty command, which matches no branch and so leads to
  // usage and exit code 2.
  const QString command = arguments.value(0);
  const QStringList rest = arguments.mid(1);
  int result = -1;
  if (command == QLatin1String("build")) {
    result = Build(rest, err);
  } else if (command == QLatin1String("product")) {
    result = Product(rest, err);
  } else if (command == QLatin1String("render")) {
    result = Render(rest, err);
  } else if (command == QLatin1String("mockups")) {
    result = Mockups(rest, err);
  } else if (command == QLatin1String("sheet")) {
    result = Sheet(rest, out, err);
  } else if (command == QLatin1String("check")) {
    result = Check(rest, out, err);
  } else if (command == QLatin1String("help") || command == QLatin1String("--help")) {
    // Asking for help prints usage on out and returns 0, unlike a usage error, which goes to err
    // with 2.
    out << TemplateToolUsage();
    return 0;
  }
  // An unknown command leaves the result at -1, the same as a handler that rejects its arguments.
  if (result < 0) {
    err << TemplateToolUsage();
    return 2;
  }
  return result;
}

}  // namespace vtl::authoring
