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
  // A choice of several files, in the order picked; empty when cancelled.
  // Without a dialog of its own, a prompter offers one file.
  virtual QStringList chooseFiles(const QString& title, const QString& filter,
                                  const QString& startFolder);
  // A file name to write to (a save dialog starting at `suggested`); empty
  // when cancelled. Without a dialog of its own, a prompter asks for one file.
  virtual QString chooseSaveFile(const QString& title, const QString& filter,
                                 const QString& suggested);
  // An information box with one more button, `action` (such as "打开文件夹"),
  // beside its OK; true when the user pressed `action`. Without a box of its
  // own, a prompter shows the text as an information and answers false.
  virtual bool offer(const QString& text, const QString& title, const QString& action);
};

// A filter in the stored form ("Album Files(*.alb)|*.alb", "*.mp3|*.mp3":
// description and patterns in pairs, patterns separated by ';') in the form
// Qt's file dialogs take ("Album Files(*.alb)", "*.mp3 (*.mp3)"), filters
// separated by ";;". A description that already ends in its patterns in
// brackets is kept as it is.
QString QtFileFilter(const QString& storedFilter);

// Answers from a script and records everything shown; for tests and for
// callers that must not block.
class ScriptedPrompter : public Prompter {
 public:
  struct Shown {
    enum Kind { Info, Question, FileChoice, Offer } kind;
    QString text;
    QString title;
    Qt::HANDLE thread = nullptr;  // the thread it was shown from
    QString filter;  // a file choice's filter; an offer's action
    QString start;   // a file choice's start folder or suggested file
  };

  void info(const QString& text, const QString& title) override;
  bool question(const QString& text, const QString& title, bool defaultYes = false) override;
  QString chooseFile(const QString& title, const QString& filter,
                     const QString& startFolder) override;
  QStringList chooseFiles(const QString& title, const QString& filter,
                          const QString& startFolder) override;
  QString chooseSaveFile(const QString& title, const QString& filter,
                         const QString& suggested) override;
  // Answered from the queued answers to questions; false when none is left.
  bool offer(const QString& text, const QString& title, const QString& action) override;

  // Queued answers, used in order; when none is left, a question gets its
  // default and a file choice is cancelled. A choice of several files takes
  // one queued list (an empty list is a cancel); a save choice takes one file.
  void answerQuestions(std::initializer_list<bool> answers);
  void answerFiles(const QStringList& paths);
  void answerFileLists(const QList<QStringList>& lists);

  const std::vector<Shown>& shown() const { return m_shown; }
  QStringList texts() const;
  void clear() { m_shown.clear(); }

 private:
  std::vector<Shown> m_shown;
  std::deque<bool> m_answers;
  std::deque<QString> m_files;
  std::deque<QStringList> m_fileLists;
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
