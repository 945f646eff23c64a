#pragma once
// What a rule would tell or ask the user, returned instead of shown: the rule
// stays a plain function that any thread and any test can call, and the
// front end (a window, `vtl`, the editor facade) shows it through the
// prompter on its own thread, then goes on with the action.
#include <QString>

#include <vector>

namespace vtl::platform {

// An information box.
struct Notice {
  QString text;
  QString title;
  bool operator==(const Notice&) const = default;
};

// A Yes/No question; `defaultYes` is the answer when nobody answers.
struct Question {
  QString text;
  QString title;
  bool defaultYes = false;
  bool operator==(const Question&) const = default;
};

// Shows the notices, in order, through the program's prompter.
void tell(const Notice& notice);
void tell(const std::vector<Notice>& notices);

// Asks through the program's prompter.
bool ask(const Question& question);

}  // namespace vtl::platform
