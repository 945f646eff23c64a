#pragma once
// The busy animation of the windows that show service pages: a running bar
// while a page loads, nothing (its place kept, so the toolbar does not jump)
// while idle.
#include <QProgressBar>

namespace vtl::shell::ui {

class BusyIndicator : public QProgressBar {
  Q_OBJECT

 public:
  explicit BusyIndicator(QWidget* parent = nullptr);

  bool isBusy() const { return m_busy; }

 public slots:
  void setBusy(bool busy);

 private:
  bool m_busy = false;
};

}  // namespace vtl::shell::ui
