#pragma once
// Every message and question the program puts to the user goes through one
// prompter: the windows show message boxes, `vtl` prints and asks on the
// terminal, tests script the answers and record every text shown.
#include <QString>
#include <QtGlobal>
#include <QStringList>

#include <deque>
#include <vector>

namespace vtl::platform {

class Prompter {
 public:
  virtual ~Prompter() = default;
  // An information box: text and title.
  virtual void info(const QString& text, const QString& title) = 0;
  // A Yes/No question; `defaultYes` is the answer taken when nobody answers.
  virtual bool question(const QString& text, const QString& title, bool defaultYes = false) = 0;
  // A file choice; empty text when cancelled.
  virtual QString chooseFile(const QString& title, const QString& filter,
                             const QString& startFolder) = 0;
};

// Answers from a script and records everything shown; for tests and for
// callers that must not block.
class ScriptedPrompter : public Prompter {
 public:
  struct Shown {
    enum Kind { Info, Question, FileChoice } kind;
    QString text;
    QString title;
    Qt::HANDLE thread = nullptr;  // the thread it was shown from
  };

  void info(const QString& text, const QString& title) override;
  bool question(const QString& text, const QString& title, bool defaultYes = false) override;
  QString chooseFile(const QString& title, const QString& filter,
                     const QString& startFolder) override;

  // Queued answers, used in order; when none is left, a question gets its
  // default and a file choice is cancelled.
  void answerQuestions(std::initializer_list<bool> answers);
  void answerFiles(const QStringList& paths);

  const std::vector<Shown>& shown() const { return m_shown; }
  QStringList texts() const;
  void clear() { m_shown.clear(); }

 private:
  std::vector<Shown> m_shown;
  std::deque<bool> m_answers;
  std::deque<QString> m_files;
};

// The prompter of the running program; a silent ScriptedPrompter until the
// program installs its own. A thread may put a prompter of its own in front
// (a job's thread collects its messages instead of showing them).
Prompter& prompter();
void setPrompter(Prompter* prompter);

// Once a program names its user-interface thread, a message or question put
// to the program's prompter from any other thread (one without a prompter of
// its own) ends the program with that said: a message box off that thread
// would be a crash waiting to happen, and a test must see it at once.
void setUserInterfaceThread(Qt::HANDLE thread);

// For its lifetime, prompter() on the calling thread answers with `own`.
class ScopedThreadPrompter {
 public:
  explicit ScopedThreadPrompter(Prompter* own);
  ~ScopedThreadPrompter();
  ScopedThreadPrompter(const ScopedThreadPrompter&) = delete;
  ScopedThreadPrompter& operator=(const ScopedThreadPrompter&) = delete;

 private:
  Prompter* m_previous;
};

}  // namespace vtl::platform
