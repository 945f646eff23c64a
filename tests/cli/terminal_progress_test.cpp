/*
 * Tests TerminalProgress writing to a text stream. Off a terminal it prints the title and a step's
 * caption once each, while repeats that only advance a count and percentages add nothing. On a
 * terminal each draw starts with a carriage return and a 30-cell bar, and finish(true) draws 100%
 * and ends the line. A SIGINT while an instance lives marks that instance cancelled.
 */
#include "cli/terminal_progress.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

#include <csignal>

namespace vtl::cli {
namespace {

TEST(TerminalProgress, OffATerminalEachStepIsOneLineWhateverItCounts) {
  QString text;
  QTextStream err(&text);
  {
    TerminalProgress progress(err, false);
    progress.begin(QStringLiteral("导入照片"));
    for (int i = 1; i <= 3; ++i) {
      // Captions 2/3 and 3/3 differ from 1/3 only in their count, so the expected text holds only
      // the first of them.
      progress.setCaption(QStringLiteral(" 正在读取照片,请稍候... （按ESC键可以中止）%1/3").arg(i));
      progress.setPercent(i * 33);
    }
    progress.setCaption(QStringLiteral("正在创建相册，请稍候..."));
  }
  EXPECT_EQ(text, QStringLiteral("导入照片\n 正在读取照片,请稍候... （按ESC键可以中止）1/3\n"
                                 "正在创建相册，请稍候...\n"));
}

TEST(TerminalProgress, OnATerminalTheBarIsRedrawnInPlaceAndEndsItsLine) {
  QString text;
  QTextStream err(&text);
  TerminalProgress progress(err, true);
  progress.setCaption(QStringLiteral("正在创建相册，请稍候..."));
  progress.setPercent(50);
  progress.finish(true);
  const QStringList draws = text.split(QLatin1Char('\r'), Qt::SkipEmptyParts);
  ASSERT_EQ(draws.size(), 3);
  // 50% of 30 cells gives 15 '#' followed by 15 '.'.
  EXPECT_TRUE(draws[1].contains(QStringLiteral("[###############...............]  50%")));
  EXPECT_TRUE(draws[2].endsWith(QStringLiteral("[##############################] 100%\n")));
}

TEST(TerminalProgress, CtrlCIsCancelWhileItLivesAndOnlyThen) {
  QString text;
  QTextStream err(&text);
  {
    TerminalProgress progress(err, false);
    EXPECT_FALSE(progress.cancelRequested());
    std::raise(SIGINT);  // handled: the test goes on
    EXPECT_TRUE(progress.cancelRequested());
    EXPECT_TRUE(progress.cancelRequested());
  }
  // The cancel note is written once, although cancelRequested was asked twice.
  EXPECT_EQ(text.count(QStringLiteral("cancelled (Ctrl-C)")), 1);
  // A new job starts without the old Ctrl-C.
  TerminalProgress next(err, false);
  EXPECT_FALSE(next.cancelRequested());
}

}  // namespace
}  // namespace vtl::cli
