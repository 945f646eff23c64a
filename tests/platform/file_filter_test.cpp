/*
 * Tests how stored filter strings become Qt dialog filters, and how ScriptedPrompter replays
 * queued answers and records each prompt it is asked to show.
 */
#include "platform/prompter.h"

#include <gtest/gtest.h>

using namespace vtl;

namespace {

TEST(QtFileFilter, StoredPairsBecomeQtFilters) {
  struct Case {
    const char* stored;
    const char* qt;
  };
  // Each description|pattern pair becomes "description (patterns)", with ';' turned into blanks
  // and pairs joined by ';;'. A description that already carries its own parenthesis is kept as
  // is, and text without '|' passes through unchanged.
  const Case cases[] = {
      {"*.mp3|*.mp3", "*.mp3 (*.mp3)"},
      {"Album Files(*.alb)|*.alb", "Album Files(*.alb)"},
      {"Pictures|*.jpg;*.png|All|*.*", "Pictures (*.jpg *.png);;All (*.*)"},
      {"PDF 文件(*.pdf)|*.pdf", "PDF 文件(*.pdf)"},
      {"*.txt", "*.txt"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::QtFileFilter(QString::fromUtf8(c.stored)), QString::fromUtf8(c.qt)) << c.stored;
  }
}

TEST(ScriptedPrompter, ChoicesOfSeveralFilesAndSaveFiles) {
  platform::ScriptedPrompter prompter;
  prompter.answerFileLists({{QStringLiteral("/m/1.mp3"), QStringLiteral("/m/2.mp3")}});
  prompter.answerFiles({QStringLiteral("/out.pdf")});
  EXPECT_EQ(prompter.chooseFiles(QStringLiteral("选择音乐"), QStringLiteral("*.mp3|*.mp3"), {}),
            (QStringList{QStringLiteral("/m/1.mp3"), QStringLiteral("/m/2.mp3")}));
  // The single queued list is used up, so this second choice gets an empty list. It is still
  // recorded, which makes three shown prompts.
  EXPECT_TRUE(prompter.chooseFiles(QStringLiteral("选择音乐"), QStringLiteral("*.mp3|*.mp3"), {}).isEmpty());
  EXPECT_EQ(prompter.chooseSaveFile(QStringLiteral("导出PDF"), QStringLiteral("*.pdf|*.pdf"), {}),
            QStringLiteral("/out.pdf"));
  ASSERT_EQ(prompter.shown().size(), 3u);
  EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("选择音乐"));
  EXPECT_EQ(prompter.shown()[0].filter, QStringLiteral("*.mp3|*.mp3"));
  EXPECT_EQ(prompter.shown()[2].kind, platform::ScriptedPrompter::Shown::FileChoice);
}

}  // namespace
