#pragma once
// `frmImageProcess`: the small modal window shown while a tool is applied to
// the whole photo. It shows how far the work is and stops it at once on Esc;
// it closes itself when the work ends.
#include <QDialog>

class QLabel;
class QProgressBar;

namespace vtl::photoedit {
class PhotoEditSession;
}

namespace vtl::photoedit::ui {

class ImageProcessWindow : public QDialog {
  Q_OBJECT

 public:
  explicit ImageProcessWindow(PhotoEditSession& session, QWidget* parent = nullptr);

  QLabel* text() const { return m_text; }
  QProgressBar* bar() const { return m_bar; }

 public slots:
  void showPercent(int percent);
  // Esc: the work stops at its next band; the window closes when it has.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  PhotoEditSession& m_session;
  QLabel* m_text = nullptr;
  QProgressBar* m_bar = nullptr;
};

}  // namespace vtl::photoedit::ui
