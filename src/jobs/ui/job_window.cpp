/*
 * Runs one JobRunner job behind a modal progress dialog. The constructor wires the runner's
 * progress, caption, finished and busy signals. showEvent defers start to the next event-loop
 * turn; start hands the shared progress to JobRunner::Start and lists the window as running.
 * onFinished stores the result and accepts. While the job runs, Cancel, Esc and the close button
 * only ask the job to stop. Run destroys the window before showing the job's messages and output
 * place.
 */
#include "jobs/ui/job_window.h"

#include "editor/editor_facade.h"
#include "jobs/job_commands.h"
#include "jobs/output_place.h"
#include "platform/user_decision.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vtl::jobs::ui {
namespace {

// The windows whose jobs run, the latest last. Only the user-interface
// thread touches it.
QList<JobWindow*>& runningWindows() {
  static QList<JobWindow*> windows;
  return windows;
}

}  // namespace

JobWindow* JobWindow::running() {
  const QList<JobWindow*>& windows = runningWindows();
  // Entries leave the list on finish and on destruction, so the last one is the latest window
  // still running.
  return windows.isEmpty() ? nullptr : windows.last();
}

JobWindow::JobWindow(JobRunner& runner, QWidget* parent, editor::EditorFacade* facade)
    : QDialog(parent), m_runner(runner), m_facade(facade) {
  setObjectName(QStringLiteral("frmprograss"));
  setModal(true);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  // A command not in the table leaves the title and the first caption empty.
  const JobCommand* command = FindJobCommand(runner.CurrentJobCommand);
  setWindowTitle(command ? command->title : QString());

  m_caption = new QLabel(command && !command->captions.isEmpty() ? command->captions.first()
                                                                 : QString());
  m_caption->setObjectName(QStringLiteral("Label1"));
  m_caption->setWordWrap(true);
  m_bar = new QProgressBar;
  m_bar->setObjectName(QStringLiteral("ccrpProgressBar1"));
  m_bar->setRange(0, 100);
  m_bar->setValue(0);
  m_cancel = new QPushButton(QStringLiteral("取消"));
  m_cancel->setObjectName(QStringLiteral("Command1"));
  m_cancel->setAutoDefault(false);
  connect(m_cancel, &QPushButton::clicked, this, &JobWindow::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 16, 18, 14);
  layout->setSpacing(10);
  layout->addWidget(m_caption);
  layout->addWidget(m_bar);
  layout->addLayout(buttons);
  setMinimumWidth(380);

  // Emitted on the job's thread: queued to this window's thread.
  connect(&m_runner, &JobRunner::progressChanged, this,
          [this](int percent) { m_bar->setValue(qBound(0, percent, 100)); });
  connect(&m_runner, &JobRunner::captionChanged, m_caption, &QLabel::setText);
  connect(&m_runner, &JobRunner::finished, this, &JobWindow::onFinished);
  if (facade) {
    // The facade is held as a QPointer, so a busy change after the facade is gone is dropped.
    connect(&m_runner, &JobRunner::busyChanged, this, [this](bool busy) {
      if (m_facade) m_facade->setBusy(busy);
    });
  }
}

JobWindow::~JobWindow() {
  runningWindows().removeAll(this);
  // Here the job is cancelled and waited for. The worker then has ended before m_progress, which
  // it was given, is destroyed.
  if (m_running) {
    m_runner.Cancel();
    m_future.waitForFinished();
    if (m_facade) m_facade->setBusy(false);
  }
}

JobResult JobWindow::Run(JobRunner& runner, QWidget* parent, editor::EditorFacade* facade) {
  JobResult result;
  {
    // The window lives only in this scope, so it is destroyed and off the running list before any
    // message is shown.
    JobWindow window(runner, parent, facade);
    window.exec();
    // A window closed before its job started yields a default JobResult.
    result = window.result();
  }
  platform::tell(result.messages);
  TellOutputPlace(result.output);
  return result;
}

QString JobWindow::caption() const { return m_caption->text(); }

int JobWindow::percent() const { return m_bar->value(); }

void JobWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // After the first paint, so the caption is up before the work begins.
  if (!m_started) QTimer::singleShot(0, this, &JobWindow::start);
}

void JobWindow::start() {
  if (m_started || m_finished) return;
  m_started = true;
  m_running = true;
  runningWindows().append(this);
  // m_progress goes to the worker by pointer; it must outlive the job.
  m_future = m_runner.Start(&m_progress);
}

void JobWindow::reject() {
  if (m_finished || !m_started) {
    // Setting m_finished makes a start still queued by showEvent do nothing.
    if (!m_started) m_finished = true;  // closed before it began: nothing ran
    QDialog::reject();
    return;
  }
  m_runner.Cancel();
  // The runner and the shared progress are both told to cancel. The disabled button keeps repeated
  // clicks from doing more.
  m_progress.cancel();
  m_cancel->setEnabled(false);
}

void JobWindow::closeEvent(QCloseEvent* event) {
  if (m_running) {
    reject();
    // Ignored so the window stays; onFinished closes it.
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void JobWindow::onFinished(const JobResult& result) {
  if (!m_running) return;  // another window's job on the same runner
  m_running = false;
  m_finished = true;
  runningWindows().removeAll(this);
  m_result = result;
  m_bar->setValue(100);
  // Ends the exec loop in Run.
  accept();
}

}  // namespace vtl::jobs::ui
