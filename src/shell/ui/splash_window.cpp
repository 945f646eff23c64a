/*
 * A frameless modal splash that runs the caller's queued steps one per event-loop turn, then lists
 * font families in batches, then tries to start the updater and accepts. Each step's status text
 * is painted before its work runs. Progress is split into one share per step plus one share for
 * the fonts. Esc (reject) only sets the cancel flag, which the font listing checks between
 * batches, so the dialog closes through finish and never through reject.
 */
#include "shell/ui/splash_window.h"

#include "platform/outside_program.h"
#include "platform/program_name.h"
#include "shell/init_application.h"

#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vtl::shell::ui {
namespace {

constexpr int kProgressUnits = 1000;

}  // namespace

SplashWindow::SplashWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_fontSource([] { return QFontDatabase::families(); }) {
  setObjectName(QStringLiteral("frmSplash"));
  setWindowTitle(QStringLiteral("沐朗乐相册书"));
  setModal(true);

  auto* name = new QLabel(QStringLiteral("沐朗乐相册书"), this);
  name->setObjectName(QStringLiteral("lblName"));
  QFont nameFont = name->font();
  nameFont.setPointSizeF(nameFont.pointSizeF() * 2.2);
  nameFont.setBold(true);
  name->setFont(nameFont);
  name->setForegroundRole(QPalette::Highlight);  // the look's accent

  auto* subtitle = new QLabel(QStringLiteral("Folimora"), this);
  subtitle->setForegroundRole(QPalette::PlaceholderText);

  m_status = new QLabel(this);
  m_status->setObjectName(QStringLiteral("lblStatus"));
  // The font dots may run past the window's width: cut, never widen it.
  m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  m_progress = new QProgressBar(this);
  m_progress->setObjectName(QStringLiteral("ProgressBar1"));
  m_progress->setRange(0, kProgressUnits);
  m_progress->setTextVisible(false);
  m_progress->setFixedHeight(m_progress->fontMetrics().height() / 2 + 4);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(28, 24, 28, 22);
  layout->setSpacing(6);
  layout->addWidget(name);
  layout->addWidget(subtitle);
  layout->addStretch(1);
  layout->addWidget(m_status);
  layout->addWidget(m_progress);
  // Wide enough for the longest status at any scale.
  const int textWidth = m_status->fontMetrics().horizontalAdvance(kLoadingPreview + QStringLiteral("......"));
  // The window is at least 420 by 200 and wider when the loading-preview text plus six dots needs
  // it; 56 covers the two 28-pixel side margins.
  setFixedSize(std::max(420, textWidth + 56), std::max(200, sizeHint().height() + 40));
}

void SplashWindow::addStep(QString statusText, std::function<void()> work) {
  m_steps.push_back({std::move(statusText), std::move(work)});
}

void SplashWindow::reject() {
  // Does not close: the splash ends only through finish, and without m_cancel, Esc does nothing.
  if (m_cancel) m_cancel->store(true);
}

void SplashWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show starts the steps, so a later show does not run them twice.
  if (m_started) return;
  m_started = true;
  // From the event loop, once the window is up: the caller's exec() runs it.
  QTimer::singleShot(0, this, [this] { runStep(0); });
}

void SplashWindow::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // No frame from the window manager: draw a thin one.
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void SplashWindow::showStatus(const QString& text) {
  m_status->setText(text);
  emit statusChanged(text);
  // Painted now: the step's work follows before the event loop paints again.
  if (isVisible()) m_status->repaint();
}

void SplashWindow::setProgress(double stepsDone) {
  // The total is the step count plus one: with 3 steps, two steps done give 2/4 of 1000 = 500, and
  // the last quarter belongs to the fonts.
  const double total = double(m_steps.size() + 1);
  m_progress->setValue(int(stepsDone / total * kProgressUnits));
  if (isVisible()) m_progress->repaint();
}

void SplashWindow::runStep(size_t index) {
  if (index >= m_steps.size()) return startFonts();
  showStatus(m_steps[index].text);
  // The work runs a turn later, so events such as Esc are handled between steps.
  QTimer::singleShot(0, this, [this, index] {
    if (m_steps[index].work) m_steps[index].work();
    setProgress(double(index + 1));
    runStep(index + 1);
  });
}

void SplashWindow::startFonts() {
  m_fontText = kLoadingFonts;
  showStatus(m_fontText);
  QTimer::singleShot(0, this, [this] {
    // A cancel before the read skips it: the empty list makes listFonts(0) go straight to finish.
    m_allFonts = cancelled() ? QStringList() : m_fontSource();
    listFonts(0);
  });
}

void SplashWindow::listFonts(qsizetype from) {
  // Ten fonts a turn, so that Esc is heard while a long list is read.
  const qsizetype to = std::min(from + kFontsPerDot, m_allFonts.size());
  for (qsizetype i = from; i < to; ++i) m_fonts << m_allFonts[i];
  if (!m_allFonts.isEmpty()) {
    // The fonts fill the last share: with 3 steps and 50 of 200 fonts read, 3.25 of 4 gives 812
    // units.
    setProgress(double(m_steps.size()) + double(to) / double(m_allFonts.size()));
  }
  // A dot marks each full batch and the final partial batch adds none; with 25 fonts and
  // kFontsPerDot of 10, the dots come at 10 and 20.
  if (to > from && to % kFontsPerDot == 0) {
    m_fontText += QLatin1Char('.');
    showStatus(m_fontText);
  }
  // The listing ends after the last batch, or on a cancel, which is checked once per batch.
  if (to == m_allFonts.size() || cancelled()) return finish();
  QTimer::singleShot(0, this, [this, to] { listFonts(to); });
}

void SplashWindow::finish() {
  setProgress(double(m_steps.size() + 1));
  // An empty m_appFolder falls back to the application values' folder; with neither, no updater is
  // tried.
  const QString folder = m_appFolder.isEmpty() ? appValues().AppFolder : m_appFolder;
  if (!folder.isEmpty()) {
    const QString updater = QDir(folder).filePath(platform::nativeProgramName(QStringLiteral("Updater.exe")));
    // The outcome is only recorded, and accept follows either way.
    m_updaterStarted = platform::StartOutsideProgram(updater);
  }
  accept();
}

}  // namespace vtl::shell::ui
