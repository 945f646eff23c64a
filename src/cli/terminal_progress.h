#pragma once
// A job's progress on the terminal: on a terminal a bar on stderr redrawn in
// place ("caption [#####.....]  42%"); elsewhere (a pipe, a log) one line per
// caption. While one is alive, Ctrl-C presses Cancel: the job stops at its
// next item and ends its sequence (an album job still writes the album file);
// a second Ctrl-C ends the program at once.
#include "platform/progress.h"

#include <QString>
#include <QTextStream>

#include <csignal>

namespace vtl::cli {

class TerminalProgress : public platform::Progress {
 public:
  // `bar`: draw the bar (stderr is a terminal).
  TerminalProgress(QTextStream& err, bool bar);
  ~TerminalProgress() override;
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  // The job's title, on a line of its own.
  void begin(const QString& title);
  void setPercent(int percent) override;
  void setCaption(const QString& text) override;
  // True once Ctrl-C was pressed while this was alive.
  bool cancelRequested() const override;
  // Ends the bar's line (at 100 % when `complete`).
  void finish(bool complete);

 private:
  void draw();

  QTextStream& m_err;
  bool m_bar;
  int m_percent = 0;
  QString m_caption;
  bool m_lineOpen = false;
  mutable bool m_toldCancel = false;
  struct sigaction m_previous {};
};

}  // namespace vtl::cli
