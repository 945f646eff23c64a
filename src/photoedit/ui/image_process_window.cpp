/*
 * A fixed-size, application-modal progress dialog driven by the session's signals. applyProgress
 * updates the label and bar, and applied closes the dialog as accepted. Esc and a system close
 * only ask the session to stop, so the dialog leaves only once the session reports that the work
 * ended.
 */
#include "photoedit/ui/image_process_window.h"

#include "photoedit/photo_edit_session.h"
#include "photoedit/photo_edit_texts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace vtl::photoedit::ui {

ImageProcessWindow::ImageProcessWindow(PhotoEditSession& session, QWidget* parent)
    : QDialog(parent), m_session(session) {
  setObjectName(QStringLiteral("frmImageProcess"));
  setWindowTitle(QString::fromUtf8(kEditPhotoTitle));
  // The title bar stays, but its close and help buttons are removed.
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                 ~(Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint));
  setWindowModality(Qt::ApplicationModal);
  m_text = new QLabel(ProcessingText(0), this);
  m_text->setObjectName(QStringLiteral("Label1"));
  m_bar = new QProgressBar(this);
  m_bar->setObjectName(QStringLiteral("ProgressBar1"));
  m_bar->setRange(0, 100);
  m_bar->setTextVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 16, 18, 16);
  layout->setSpacing(10);
  layout->addWidget(m_text);
  layout->addWidget(m_bar);
  // At least 360 pixels wide; otherwise sized to its content.
  setFixedSize(sizeHint().expandedTo(QSize(360, 0)));

  connect(&session, &PhotoEditSession::applyProgress, this, &ImageProcessWindow::showPercent);
  // The work ended (done or stopped): the window goes.
  connect(&session, &PhotoEditSession::applied, this, [this] { done(QDialog::Accepted); });
}

void ImageProcessWindow::showPercent(int percent) {
  m_text->setText(ProcessingText(percent));
  m_bar->setValue(percent);
}

// QDialog::reject is not called, so the dialog stays until applied closes it.
void ImageProcessWindow::reject() { m_session.stopApply(); }

void ImageProcessWindow::closeEvent(QCloseEvent* event) {
  // Closed by the system while the work runs: it stops, the window stays
  // until it has.
  if (m_session.isBusy()) {
    m_session.stopApply();
    event->ignore();
    return;
  }
  // Once the session is idle, the window closes normally.
  QDialog::closeEvent(event);
}

}  // namespace vtl::photoedit::ui
