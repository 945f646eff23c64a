/*
 * Provides the single Desktop the program talks to. The real one uses the session bus, PATH
 * lookup, detached processes and QDesktopServices; the logging one writes each request as a
 * tab-separated line. desktop() picks a test override first, then the logger when VTL_DESKTOP_LOG
 * is set, else the real one. Both built-in instances are function-local statics.
 */
#include "platform/desktop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace vtl::platform {
namespace {

constexpr int kBusTimeoutMs = 5000;

class SystemDesktop : public Desktop {
 public:
  bool showItems(const QStringList& uris) override {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes the URI list and a startup id, which is left empty here.
    call << uris << QString();
    // The bus starts a file manager that is installed but not running; an
    // error reply (no such service) sends the caller to its fallback.
    return bus.call(call, QDBus::Block, kBusTimeoutMs).type() == QDBusMessage::ReplyMessage;
  }
  QString findProgram(const QString& name) override {
    return QStandardPaths::findExecutable(name);
  }
  bool startDetached(const QString& program, const QStringList& arguments) override {
    return QProcess::startDetached(program, arguments);
  }
  bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

// Starts nothing; writes each request as a line of `file`.
class LoggingDesktop : public Desktop {
 public:
  explicit LoggingDesktop(QString file) : m_file(std::move(file)) {}
  bool showItems(const QStringList& uris) override {
    return log(QStringList{QStringLiteral("ShowItems")} + uris);
  }
  QString findProgram(const QString& name) override {
    return QStandardPaths::findExecutable(name);
  }
  bool startDetached(const QString& program, const QStringList& arguments) override {
    return log(QStringList{QStringLiteral("start"), program} + arguments);
  }
  bool openUrl(const QUrl& url) override {
    return log({QStringLiteral("open"), url.toString(QUrl::FullyEncoded)});
  }

 private:
  // The file is opened in append mode for each request, so lines from earlier runs stay. It
  // returns true only when some bytes were written.
  bool log(const QStringList& fields) {
    QFile f(m_file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    return f.write((fields.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8()) > 0;
  }
  QString m_file;
};

// Not owned: setDesktop only stores the pointer.
Desktop* g_desktop = nullptr;

}  // namespace

Desktop& desktop() {
  if (g_desktop) return *g_desktop;
  const QString log = qEnvironmentVariable("VTL_DESKTOP_LOG");
  if (!log.isEmpty()) {
    // Constructed on the first call that sees the variable, so the log path is fixed from then on.
    static LoggingDesktop logging(log);
    return logging;
  }
  static SystemDesktop system;
  return system;
}

void setDesktop(Desktop* d) { g_desktop = d; }

}  // namespace vtl::platform
