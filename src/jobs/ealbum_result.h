#pragma once
// What an output job (e-album, screensaver) reports back: whether it ended
// well, and what it has to tell the user, kept for the caller to show on its
// own thread (the job's worker passes them to the prompter).
#include "platform/user_decision.h"

#include <QString>

#include <vector>

namespace vtl::jobs {

inline const QString kErrorTitle = QStringLiteral("错误");
inline const QString kNoticeTitle = QStringLiteral("提示");

struct OutputJobResult {
  bool ok = false;         // every file of the output written
  bool cancelled = false;  // Cancel stopped it; what was there before stays whole
  QString folder;          // the e-album folder, the screensaver folder
  QString program;         // the player copy, the screensaver program
  std::vector<platform::Notice> messages;

  // Ends the job with one error message.
  OutputJobResult& fail(const QString& text) {
    ok = false;
    messages.push_back({text, kErrorTitle});
    return *this;
  }
  void note(const QString& text) { messages.push_back({text, kNoticeTitle}); }
};

}  // namespace vtl::jobs
