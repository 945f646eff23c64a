/*
 * Lists chosen photo files into a PhotoSelection inside a modal dialog, on the user-interface
 * thread. showEvent queues load once. load runs LoadSelectedPhotos with a Feedback that updates
 * the bar and caption and pumps the event loop. Esc and close events are therefore handled in the
 * middle of a load. They only set m_stop, which the loader reads through cancelRequested. When the
 * load returns, the window accepts itself and Load returns the stored result.
 */
#include "jobs/ui/photo_load_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace vtl::jobs::ui {

// Shows the load's caption and percent and lets the event loop turn after
// each, so the window paints and Esc gets through.
class PhotoLoadWindow::Feedback : public platform::Progress {
 public:
  explicit Feedback(PhotoLoadWindow& window) : m_window(window) {}
  void setPercent(int percent) override {
    m_window.m_bar->setValue(percent);
    // reject and closeEvent can run nested here, inside the load; they must not end the dialog
    // while m_loading is set.
    QCoreApplication::processEvents();
  }
  void setCaption(const QString& text) override {
    m_window.m_caption->setText(text);
    QCoreApplication::processEvents();
  }
  bool cancelRequested() const override {
    QCoreApplication::processEvents();
    // Reading the flag after pumping events lets an Esc pressed since the last photo count at
    // once.
    return m_window.m_stop;
  }

 private:
  PhotoLoadWindow& m_window;
};

PhotoLoadWindow::PhotoLoadWindow(PhotoSelection& selection, QStringList paths, bool severalFiles,
                                 QWidget* parent)
    : QDialog(parent),
      m_selection(selection),
      m_paths(std::move(paths)),
      m_severalFiles(severalFiles) {
  setObjectName(QStringLiteral("frmLoadPhoto"));
  setWindowTitle(QStringLiteral("读取照片"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  m_caption = new QLabel(QStringLiteral(" 正在读取照片,请稍候... （按ESC键可以中止）"), this);
  m_caption->setWordWrap(false);
  m_bar = new QProgressBar(this);
  m_bar->setRange(0, 100);
  m_bar->setTextVisible(false);
  layout->addWidget(m_caption);
  layout->addWidget(m_bar);
  // The caption does not wrap, so the window is at least its one-line width plus 80.
  setMinimumWidth(m_caption->sizeHint().width() + 80);
}

PhotoLoadResult PhotoLoadWindow::Load(PhotoSelection& selection, const QStringList& paths,
                                      bool severalFiles, QWidget* parent) {
  PhotoLoadWindow window(selection, paths, severalFiles, parent);
  window.exec();
  return window.result();
}

QString PhotoLoadWindow::caption() const { return m_caption->text(); }

void PhotoLoadWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_started) return;
  m_started = true;
  // After the show, so the window is on screen before the first photo.
  QTimer::singleShot(0, this, &PhotoLoadWindow::load);
}

void PhotoLoadWindow::load() {
  m_loading = true;
  Feedback feedback(*this);
  m_result = LoadSelectedPhotos(m_selection, m_paths, m_severalFiles, feedback,
                                ThumbnailMaking::Later);
  m_loading = false;
  // Accepted even after a stop, so the photos listed so far are returned in m_result.
  accept();
}

void PhotoLoadWindow::reject() {
  // Before the load has begun, m_loading is false and Esc closes at once.
  m_stop = true;
  // The list is the load's until it has stopped.
  if (!m_loading) QDialog::reject();
}

void PhotoLoadWindow::closeEvent(QCloseEvent* event) {
  if (m_loading) {
    m_stop = true;
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace vtl::jobs::ui
