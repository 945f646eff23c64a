/*
 * Supplies the base prompter's fallbacks, the conversion of stored filters to Qt's form, a
 * scripted prompter, and the process-wide choice of prompter. prompter() first looks for a
 * prompter installed for the calling thread by ScopedThreadPrompter. Otherwise it uses the one
 * setPrompter installed, a silent ScriptedPrompter by default, and enforces the user-interface
 * thread only in that case. ScriptedPrompter records each call in order and answers from separate
 * queues.
 */
#include "platform/prompter.h"

#include <QThread>

#include <atomic>

namespace vtl::platform {

QStringList Prompter::chooseFiles(const QString& title, const QString& filter,
                                  const QString& startFolder) {
  const QString one = chooseFile(title, filter, startFolder);
  return one.isEmpty() ? QStringList() : QStringList{one};
}

QString Prompter::chooseSaveFile(const QString& title, const QString& filter,
                                 const QString& suggested) {
  return chooseFile(title, filter, suggested);
}

bool Prompter::offer(const QString& text, const QString& title, const QString&) {
  info(text, title);
  return false;
}

QString QtFileFilter(const QString& storedFilter) {
  const QStringList parts = storedFilter.split(QLatin1Char('|'));
  QStringList filters;
  // Parts are read in description/pattern pairs, and a lone trailing part is ignored.
  // "Images|*.png;*.jpg" gives "Images (*.png *.jpg)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    const QString patterns =
        parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    const QString bracketed = QLatin1Char('(') + patterns + QLatin1Char(')');
    filters << (description.endsWith(bracketed) ? description
                                                : description + QLatin1Char(' ') + bracketed);
  }
  // A filter without any '|' is passed on as a single trimmed filter.
  if (filters.isEmpty() && !storedFilter.trimmed().isEmpty()) filters << storedFilter.trimmed();
  return filters.join(QStringLiteral(";;"));
}

void ScriptedPrompter::info(const QString& text, const QString& title) {
  m_shown.push_back({Shown::Info, text, title, QThread::currentThreadId(), {}});
}

bool ScriptedPrompter::question(const QString& text, const QString& title, bool defaultYes) {
  m_shown.push_back({Shown::Question, text, title, QThread::currentThreadId(), {}});
  if (m_answers.empty()) return defaultYes;
  const bool answer = m_answers.front();
  m_answers.pop_front();
  return answer;
}

QString ScriptedPrompter::chooseFile(const QString& title, const QString& filter,
                                    const QString& startFolder) {
  m_shown.push_back(
      {Shown::FileChoice, QString(), title, QThread::currentThreadId(), filter, startFolder});
  if (m_files.empty()) return {};
  QString path = m_files.front();
  m_files.pop_front();
  return path;
}

// Takes answers from its own queue of lists, not from the single-file queue that answerFiles
// fills.
QStringList ScriptedPrompter::chooseFiles(const QString& title, const QString& filter,
                                          const QString& startFolder) {
  m_shown.push_back(
      {Shown::FileChoice, QString(), title, QThread::currentThreadId(), filter, startFolder});
  if (m_fileLists.empty()) return {};
  QStringList paths = m_fileLists.front();
  m_fileLists.pop_front();
  return paths;
}

// Recorded as a file choice with `suggested` as its start folder, and answered from the
// single-file queue.
QString ScriptedPrompter::chooseSaveFile(const QString& title, const QString& filter,
                                         const QString& suggested) {
  return chooseFile(title, filter, suggested);
}

// Shares the answer queue with question, so queued answers are used by questions and offers in the
// order these are asked.
bool ScriptedPrompter::offer(const QString& text, const QString& title, const QString& action) {
  m_shown.push_back({Shown::Offer, text, title, QThread::currentThreadId(), action, {}});
  if (m_answers.empty()) return false;
  const bool answer = m_answers.front();
  m_answers.pop_front();
  return answer;
}

void ScriptedPrompter::answerFileLists(const QList<QStringList>& lists) {
  m_fileLists.insert(m_fileLists.end(), lists.begin(), lists.end());
}

void ScriptedPrompter::answerQuestions(std::initializer_list<bool> answers) {
  m_answers.insert(m_answers.end(), answers.begin(), answers.end());
}

void ScriptedPrompter::answerFiles(const QStringList& paths) {
  m_files.insert(m_files.end(), paths.begin(), paths.end());
}

QStringList ScriptedPrompter::texts() const {
  QStringList out;
  for (const Shown& s : m_shown) out << s.text;
  return out;
}

namespace {
ScriptedPrompter g_silent;
Prompter* g_current = &g_silent;
thread_local Prompter* t_own = nullptr;
// Atomic because prompter() reads it from any thread.
std::atomic<Qt::HANDLE> g_userInterfaceThread{nullptr};
}  // namespace

// A thread's own prompter comes first and skips the thread check; only the shared prompter is
// guarded.
Prompter& prompter() {
  if (t_own) return *t_own;
  const Qt::HANDLE ui = g_userInterfaceThread.load();
  if (ui && QThread::currentThreadId() != ui) {
    qFatal("a message was put to the user off the user-interface thread");
  }
  return *g_current;
}

void setUserInterfaceThread(Qt::HANDLE thread) { g_userInterfaceThread.store(thread); }

// Null restores the silent default rather than leaving no prompter.
void setPrompter(Prompter* p) { g_current = p ? p : &g_silent; }

// Saves the thread's previous prompter so that nested scopes restore it in reverse order. Because
// the pointer is thread-local, the object must be destroyed on the thread that created it.
ScopedThreadPrompter::ScopedThreadPrompter(Prompter* own) : m_previous(t_own) { t_own = own; }

ScopedThreadPrompter::~ScopedThreadPrompter() { t_own = m_previous; }

}  // namespace vtl::platform
