/*
 * Passes notices and questions to the program's prompter() as they are, one box per notice in
 * vector order, so these calls fall under that prompter's thread rule.
 */
#include "platform/user_decision.h"

#include "platform/prompter.h"

namespace vtl::platform {

void tell(const Notice& notice) { prompter().info(notice.text, notice.title); }

void tell(const std::vector<Notice>& notices) {
  for (const Notice& notice : notices) tell(notice);
}

bool ask(const Question& question) {
  return prompter().question(question.text, question.title, question.defaultYes);
}

}  // namespace vtl::platform
