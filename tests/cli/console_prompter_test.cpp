/*
 * Checks ConsolePrompter when no one can answer. Without a terminal, a question returns its
 * default and writes "[title] text -> answer" to the given error stream. With assumeYes, every
 * question is answered yes and marked "(--yes)". Info messages go to the same stream.
 */
#include "cli/console_prompter.h"

#include <gtest/gtest.h>

using vtl::cli::ConsolePrompter;

TEST(ConsolePrompter, WithoutTerminalAQuestionTakesItsDefaultAndSaysSo) {
  QString text;
  QTextStream err(&text);
  ConsolePrompter prompter(err, /*assumeYes=*/false, /*interactive=*/false);
  // defaultYes is not passed here, so the default answer is no.
  EXPECT_FALSE(prompter.question(QStringLiteral("该相册已经存在"), QStringLiteral("提示")));
  EXPECT_TRUE(prompter.question(QStringLiteral("q"), QStringLiteral("t"), /*defaultYes=*/true));
  err.flush();
  EXPECT_TRUE(text.contains(QStringLiteral("[提示] 该相册已经存在 -> no")));
  EXPECT_TRUE(text.contains(QStringLiteral("default answer")));
}

TEST(ConsolePrompter, YesAnswersEveryQuestionAndMessagesGoToTheErrorStream) {
  QString text;
  QTextStream err(&text);
  ConsolePrompter prompter(err, /*assumeYes=*/true, /*interactive=*/false);
  EXPECT_TRUE(prompter.question(QStringLiteral("删除?"), QStringLiteral("删除相册")));
  prompter.info(QStringLiteral("安装成功"), QStringLiteral("安装模版"));
  err.flush();
  EXPECT_TRUE(text.contains(QStringLiteral("-> yes (--yes)")));
  EXPECT_TRUE(text.contains(QStringLiteral("[安装模版] 安装成功")));
}
