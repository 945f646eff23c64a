#pragma once
// The price and order window `frmPrice`: one service page with the busy
// animation while it loads. The album's price page is POSTed the cover
// mock-up, which is drawn on a worker first (the busy animation already
// runs); the no-album price page is fetched plainly. Esc or "关闭" closes it;
// closing while the cover is drawn waits for the worker, which reads the
// album.
#include "shell/ui/web_windows.h"

#include <QDialog>
#include <QFutureWatcher>

class QPushButton;
class QWebEngineView;

namespace vtl::shell::ui {

class BusyIndicator;
class ServiceView;

class PriceWindow : public QDialog {
  Q_OBJECT

 public:
  explicit PriceWindow(PricePage page, QWidget* parent = nullptr);
  ~PriceWindow() override;

  // The page is asked for on the first show; tests may call it at once.
  void load();

  bool isBusy() const;
  ServiceView* serviceView() const { return m_service; }
  QWebEngineView* view() const;
  BusyIndicator* busyIndicator() const { return m_busy; }
  QPushButton* closeButton() const { return m_close; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void send(const QByteArray& body);

  PricePage m_page;
  ServiceView* m_service = nullptr;
  BusyIndicator* m_busy = nullptr;
  QPushButton* m_close = nullptr;
  QFutureWatcher<QByteArray> m_body;
  bool m_loaded = false;
};

}  // namespace vtl::shell::ui
