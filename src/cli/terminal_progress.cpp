/*
 * Shows a job's progress on the error stream and turns Ctrl-C into a cancel request. The
 * constructor installs a SIGINT handler that only sets a file-scope flag, and cancelRequested
 * polls that flag; the destructor puts the previous handler back. With a bar, every change redraws
 * one line in place. Without one, only captions that differ beyond a trailing counter are printed.
 * begin, the cancel notice and the destructor call finish first, so their output starts on a fresh
 * line.
 */
#include "cli/terminal_progress.h"

#include <QRegularExpression>

#include <atomic>

namespace vtl::cli {

namespace {

constexpr int kBarWidth = 30;

// Written by the signal handler, which may touch nothing else.
std::atomic<bool> interrupted{false};
// The store in the signal handler is only allowed on a lock-free atomic, so a platform without one
// fails to build.
static_assert(std::atomic<bool>::is_always_lock_free);

void onInterrupt(int) { interrupted.store(true); }

}  // namespace

TerminalProgress::TerminalProgress(QTextStream& err, bool bar) : m_err(err), m_bar(bar) {
  // The flag is shared, so a press seen by an earlier instance must not cancel this job.
  interrupted.store(false);
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  // The second Ctrl-C gets the default action: the program ends.
  action.sa_flags = SA_RESETHAND;
  // The handler in place before is kept in m_previous, and the destructor restores it.
  sigaction(SIGINT, &action, &m_previous);
}

TerminalProgress::~TerminalProgress() {
  finish(false);
  sigaction(SIGINT, &m_previous, nullptr);
}

void TerminalProgress::begin(const QString& title) {
  finish(false);
  m_err << title << Qt::endl;
}

void TerminalProgress::setPercent(int percent) {
  percent = std::clamp(percent, 0, 100);
  if (percent == m_percent) return;
  m_percent = percent;
  if (m_bar) draw();
}

void TerminalProgress::setCaption(const QString& text) {
  if (text == m_caption) return;
  // Off a terminal a caption that only counts on ("3/30") is not a new line.
  static const QRegularExpression counter(QStringLiteral("\\d+/\\d+\\s*$"));
  // A trailing "n/m" is stripped from both sides, so "Reading 3/30" and "Reading 4/30" count as
  // the same step.
  const bool sameStep = QString(text).remove(counter) == QString(m_caption).remove(counter);
  m_caption = text;
  if (m_bar) {
    draw();
  } else if (!sameStep) {
    m_err << text << Qt::endl;
  }
}

bool TerminalProgress::cancelRequested() const {
  const bool cancel = interrupted.load();
  // The notice is printed once; later calls only return true.
  if (cancel && !m_toldCancel) {
    m_toldCancel = true;
    auto* self = const_cast<TerminalProgress*>(this);
    // Closes an open bar line so that the notice stands on its own line.
    self->finish(false);
    m_err << "vtl: cancelled (Ctrl-C); the job ends its remaining steps (Ctrl-C again ends at once)"
          << Qt::endl;
  }
  return cancel;
}

void TerminalProgress::finish(bool complete) {
  // Completion forces 100 % only on a bar; plain output has nothing to redraw.
  if (complete && m_bar && m_percent != 100) {
    m_percent = 100;
    draw();
  }
  if (m_lineOpen) m_err << Qt::endl;
  m_lineOpen = false;
}

void TerminalProgress::draw() {
  // Integer division: 42 % fills 42 * 30 / 100 = 12 of 30 cells, leaving 18 dots.
  const int filled = m_percent * kBarWidth / 100;
  // The carriage return and the erase-line escape send the cursor back to the line start and clear
  // the old bar before redrawing.
  m_err << "\r\033[K" << m_caption << " [" << QString(filled, QLatin1Char('#'))
        << QString(kBarWidth - filled, QLatin1Char('.')) << "] "
        << QString::number(m_percent).rightJustified(3) << "%" << Qt::flush;
  m_lineOpen = true;
}

}  // namespace vtl::cli
