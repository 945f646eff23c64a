/*
 * Registers the tree command. It makes sure the application folder's layout exists, then walks the
 * folder recursively once, gathering a JSON entry and a text line for each file or folder. The
 * text lines are sorted case-insensitively before printing; the JSON entries keep the iterator's
 * order.
 */
#include "cli/cli.h"
#include "platform/app_folders.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vtl::cli {

// `vtl tree`: the application folder and what it holds, folder by folder.
CliCommand makeTreeCommand() {
  CliCommand c;
  c.name = QStringLiteral("tree");
  c.summary = QStringLiteral("show the application folder and the files in it");
  c.usage = QStringLiteral(
      "usage: vtl tree [--json]\n\n"
      "Lists the application folder's layout (creating missing folders) and every file\n"
      "in it with its size.");
  c.run = [](const QStringList& args, CliContext& ctx) {
    if (!args.isEmpty()) {
      ctx.err << "vtl tree: unexpected argument " << args.first() << Qt::endl;
      // Any argument is a usage error with exit code 2.
      return 2;
    }
    const QString root = platform::appFolder();
    if (!platform::ensureAppFolderLayout()) {
      ctx.err << "vtl tree: cannot lay out the application folder " << root << Qt::endl;
      return 1;
    }
    QJsonArray entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList lines;
    while (it.hasNext()) {
      const QFileInfo info(it.next());
      // Path relative to the root: with root /app (4 characters), /app/Data/x.alb drops 5
      // characters and becomes Data/x.alb.
      const QString rel = info.absoluteFilePath().mid(root.size() + 1);
      QJsonObject e{{"path", rel}, {"folder", info.isDir()}};
      // Only files carry a byte size; folders get a trailing slash in the text form instead.
      if (!info.isDir()) e.insert("bytes", info.size());
      entries.append(e);
      lines << (info.isDir() ? rel + QLatin1Char('/')
                             : rel + QStringLiteral("  (") + QString::number(info.size()) +
                                   QStringLiteral(" bytes)"));
    }
    lines.sort(Qt::CaseInsensitive);
    if (ctx.json) {
      ctx.out << QJsonDocument(QJsonObject{{"appFolder", root}, {"entries", entries}})
                     .toJson(QJsonDocument::Indented);
    } else {
      ctx.out << "application folder: " << root << "\n";
      for (const QString& l : lines) ctx.out << "  " << l << "\n";
    }
    return 0;
  };
  return c;
}

}  // namespace vtl::cli
