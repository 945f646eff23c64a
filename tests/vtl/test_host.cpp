// A stand-in service host for the whole-process tests of the online
// commands: serves every file under FOLDER at "/" + its relative path (with
// "@ROOT@" replaced by the host's root), answers "/validate.aspx" with
// ANSWER, writes its root into ROOTFILE and ends after SECONDS or when killed.
// usage: vtl_test_host FOLDER ROOTFILE ANSWER SECONDS
#include "platform/atomic_file.h"
#include "support/test_http_server.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QTimer>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 5) return 2;
  vtl::test::TestHttpServer server;
  if (!server.isListening()) return 1;
  const QString folder = args[1];
  QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 1;
    QByteArray bytes = file.readAll();
    if (!bytes.startsWith("TPLT")) bytes.replace("@ROOT@", server.root().toUtf8());
    server.setPage(path.mid(folder.size()).toUtf8(), bytes);
  }
  server.setPage("/validate.aspx", args[3].toUtf8());
  if (!vtl::platform::writeFileAtomically(args[2], server.root().toUtf8())) return 1;
  QTimer::singleShot(args[4].toInt() * 1000, &app, &QCoreApplication::quit);
  return app.exec();
}
