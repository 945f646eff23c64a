#pragma once
// The progress window `frmprograss`: one long job, modal over its parent.
// Its title and first caption come from the job table; the job runs on the
// runner's worker thread (JobRunner::Start) while this window only follows
// the runner's signals, so the event loop keeps turning and the window never
// freezes. "取消" (also Esc, also the window's close button) sets the cancel
// flag; the window stays until the job has ended, since the session is the
// job's until then, and closes itself when the job finishes.
#include "jobs/job_runner.h"
#include "jobs/shared_job_progress.h"

#include <QDialog>
#include <QFuture>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vtl::editor {
class EditorFacade;
}

namespace vtl::jobs::ui {

class JobWindow : public QDialog {
  Q_OBJECT

 public:
  // With a facade, its busy state follows the runner's while this window
  // lives, so no view reads the session while the job has it.
  explicit JobWindow(JobRunner& runner, QWidget* parent = nullptr,
                     editor::EditorFacade* facade = nullptr);
  // Waits for a job still running (only when the window is torn down early).
  ~JobWindow() override;

  // Runs the runner's CurrentJobCommand in a modal window over `parent`;
  // once the window has closed, shows what the job told through the
  // program's prompter, on this (the user-interface) thread, then where an
  // output job put its output, with a button that opens the folder.
  static JobResult Run(JobRunner& runner, QWidget* parent,
                       editor::EditorFacade* facade = nullptr);

  // The window whose job runs now (the latest one started); null when none.
  // Lets the main window name the job when it is asked to close meanwhile.
  static JobWindow* running();

  bool isRunning() const { return m_running; }
  bool hasFinished() const { return m_finished; }
  const JobResult& result() const { return m_result; }
  QString caption() const;
  int percent() const;
  QPushButton* cancelButton() const { return m_cancel; }

 public slots:
  // Starts the job; done once, on the window's first show.
  void start();
  // Cancel, Esc: asks the job to stop; the window closes when it has.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void onFinished(const JobResult& result);

  JobRunner& m_runner;
  QPointer<editor::EditorFacade> m_facade;
  SharedJobProgress m_progress;
  QFuture<JobResult> m_future;
  JobResult m_result;
  bool m_started = false;
  bool m_running = false;
  bool m_finished = false;
  QLabel* m_caption = nullptr;
  QProgressBar* m_bar = nullptr;
  QPushButton* m_cancel = nullptr;
};

}  // namespace vtl::jobs::ui
