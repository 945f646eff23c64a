/*
 * Implements install-tpk. It checks that the one argument names an existing file, then runs
 * InstallTemplatePackage on it and prints the product identifier and size class the installer
 * hands back through its out parameters.
 */
#include "cli/cli.h"
#include "template/template_package.h"

#include <QFileInfo>

namespace vtl::cli {

// `vtl install-tpk FILE`: the template package installer, as opening a
// package in the program runs it.
CliCommand makeInstallTpkCommand() {
  CliCommand c;
  c.name = QStringLiteral("install-tpk");
  c.summary = QStringLiteral("install a template package into the application folder");
  c.usage = QStringLiteral(
      "usage: vtl install-tpk FILE\n\n"
      "Writes the package's templates into Data/template and the product's album file\n"
      "into Data/Album of the application folder, then prints the installer's outcome.");
  c.run = [](const QStringList& args, CliContext& ctx) {
    if (args.size() != 1) {
      return UsageError(QStringLiteral("install-tpk"), QStringLiteral("one FILE"), ctx);
    }
    // This is tested first so that a wrong path gets its own message rather than the installer's
    // general failure.
    if (!QFileInfo(args.first()).isFile()) {
      ctx.err << "vtl install-tpk: " << args.first() << ": no such file" << Qt::endl;
      return 1;
    }
    QString albumId;
    int albumSize = 0;
    if (!templates::InstallTemplatePackage(args.first(), albumId, albumSize)) {
      ctx.err << "vtl install-tpk: " << args.first() << ": not installed" << Qt::endl;
      return 1;
    }
    // This is reached only after success, when albumId and albumSize hold the installer's values.
    ctx.out << "installed product " << albumId << " (size class " << albumSize << ")\n";
    return 0;
  };
  return c;
}

}  // namespace vtl::cli
