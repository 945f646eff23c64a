#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace vtl::platform::ui {

// Writes, a few times a second, where the program's visible widgets are on the
// screen: each named or clickable widget with its class, text and rectangle,
// the rows of item views, the tabs of tab bars, the actions of open menus and
// what a widget lists in its "automationItems" property. Tests that drive the
// real program with X input events read it to find what to click; it reads
// the widgets and changes nothing. The rectangles are in screen pixels.
class AutomationDump : public QObject {
 public:
  // Starts dumping into `file` (written beside and renamed in).
  explicit AutomationDump(QString file, QObject* parent = nullptr);

  // The environment variable that names the file for the desktop program.
  static constexpr char kFileVariable[] = "FOLIMORA_AUTOMATION_FILE";
  // Starts a dump when the variable is set; null otherwise.
  static AutomationDump* StartFromEnvironment(QObject* parent);

  void writeNow();

 private:
  QString m_file;
  QTimer m_timer;
  QByteArray m_last;
};

}  // namespace vtl::platform::ui
