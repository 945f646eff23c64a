/*
 * Implements inspect. DescribeContainer builds one JSON object for the file. It is printed as
 * indented JSON when the context's json flag is set, or otherwise as the file path followed by
 * jsonAsText's rendering at indent 2.
 */
#include "cli/cli.h"
#include "cli/container_description.h"
#include "cli/json_text.h"

#include <QJsonDocument>

namespace vtl::cli {

// `vtl inspect FILE`: the structure of any container the program uses.
CliCommand makeInspectCommand() {
  CliCommand c;
  c.name = QStringLiteral("inspect");
  c.summary = QStringLiteral("print the structure of a container file");
  c.usage = QStringLiteral(
      "usage: vtl inspect FILE [--json]\n\n"
      "Recognises the file by its magic (album file .alb/.abm, page file .pag, template .tpt,\n"
      "resource container .MRS, template package .TPK, layered image .abt, upload file and\n"
      "cart package \"ALBM\") and prints its\n"
      "sizes, header fields, XML document, and the layers and drawing objects of a layered\n"
      "image. --json prints the same as one JSON object. A damaged file gives one line on\n"
      "stderr and exit code 1.");
  c.run = [](const QStringList& args, CliContext& ctx) {
    if (args.size() != 1) {
      // The one argument is the file; --json reaches this code only as ctx.json.
      return UsageError(QStringLiteral("inspect"), QStringLiteral("one FILE"), ctx);
    }
    QString error;
    const auto description = DescribeContainer(args.first(), &error);
    // A damaged or unrecognised file gives one stderr line with the describer's reason and exit 1.
    if (!description) {
      ctx.err << "vtl inspect: " << args.first() << ": " << error << Qt::endl;
      return 1;
    }
    if (ctx.json) {
      ctx.out << QJsonDocument(*description).toJson(QJsonDocument::Indented);
    } else {
      ctx.out << args.first() << "\n" << jsonAsText(*description, 2);
    }
    return 0;
  };
  return c;
}

}  // namespace vtl::cli
