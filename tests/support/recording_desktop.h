#pragma once
// A desktop for tests: says which programs "exist", whether a file manager
// answers on the bus, and records every request instead of opening anything.
// Installed for its lifetime.
#include "platform/desktop.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace vtl::test {

class RecordingDesktop : public platform::Desktop {
 public:
  RecordingDesktop() { platform::setDesktop(this); }
  ~RecordingDesktop() override { platform::setDesktop(nullptr); }
  RecordingDesktop(const RecordingDesktop&) = delete;
  RecordingDesktop& operator=(const RecordingDesktop&) = delete;

  bool fileManagerAnswers = false;
  QMap<QString, QString> programs;  // name -> full path found on PATH

  // Each request: "ShowItems" + the URIs, "start" + program + arguments, or
  // "open" + the URL.
  QList<QStringList> requests;

  bool showItems(const QStringList& uris) override {
    requests << (QStringList{QStringLiteral("ShowItems")} + uris);
    return fileManagerAnswers;
  }
  QString findProgram(const QString& name) override { return programs.value(name); }
  bool startDetached(const QString& program, const QStringList& arguments) override {
    requests << (QStringList{QStringLiteral("start"), program} + arguments);
    return true;
  }
  bool openUrl(const QUrl& url) override {
    requests << QStringList{QStringLiteral("open"), url.toString(QUrl::FullyEncoded)};
    return true;
  }
};

// Sets an environment variable for its lifetime, then puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QString& value)
      : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
    qputenv(name, value.toLocal8Bit());
  }
  ~ScopedEnv() {
    if (m_had) {
      qputenv(m_name, m_old);
    } else {
      qunsetenv(m_name);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* m_name;
  bool m_had;
  QByteArray m_old;
};

}  // namespace vtl::test
