#include "platform/prompter.h"

#include <QThread>

#include <atomic>

namespace vtl::platform {

void ScriptedPrompter::info(const QString& text, const QString& title) {
  m_shown.push_back({Shown::Info, text, title, QThread::currentThreadId()});
}

bool ScriptedPrompter::question(const QString& text, const QString& title, bool defaultYes) {
  m_shown.push_back({Shown::Question, text, title, QThread::currentThreadId()});
  if (m_answers.empty()) return defaultYes;
  const bool answer = m_answers.front();
  m_answers.pop_front();
  return answer;
}

QString ScriptedPrompter::chooseFile(const QString& title, const QString&, const QString&) {
  m_shown.push_back({Shown::FileChoice, QString(), title, QThread::currentThreadId()});
  if (m_files.empty()) return {};
  QString path = m_files.front();
  m_files.pop_front();
  return path;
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
std::atomic<Qt::HANDLE> g_userInterfaceThread{nullptr};
}  // namespace

Prompter& prompter() {
  if (t_own) return *t_own;
  const Qt::HANDLE ui = g_userInterfaceThread.load();
  if (ui && QThread::currentThreadId() != ui) {
    qFatal("a message was put to the user off the user-interface thread");
  }
  return *g_current;
}

void setUserInterfaceThread(Qt::HANDLE thread) { g_userInterfaceThread.store(thread); }

void setPrompter(Prompter* p) { g_current = p ? p : &g_silent; }

ScopedThreadPrompter::ScopedThreadPrompter(Prompter* own) : m_previous(t_own) { t_own = own; }

ScopedThreadPrompter::~ScopedThreadPrompter() { t_own = m_previous; }

}  // namespace vtl::platform
