/*
 * Checks MessageBoxPrompter, whose question, info, offer and chooseFile calls show modal boxes and
 * return the answer. Each test arms a zero-delay timer before the call. The timer fires inside the
 * box's own event loop and finds the box as the active modal widget. It records what the box shows
 * in a SeenBox and answers by key or click, so the blocking call can return. The last test calls
 * from another thread, where no box may appear and each call gives back its default.
 */
#include "platform/ui/message_box_prompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace vtl::platform::ui {
namespace {

// What a box looked like when it came up (it is then answered by key).
struct SeenBox {
  QString text;
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

TEST(MessageBoxPrompterTest, QuestionsTakeTheirDefaultOnEnterAndInfoHasItsIcon) {
  MessageBoxPrompter prompter;
  for (bool defaultYes : {true, false}) {
    SeenBox seen;
    // Return presses the box's default button, so the answer equals defaultYes in both rounds.
    QTimer::singleShot(0, [&seen] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      seen.text = box->text();
      seen.title = box->windowTitle();
      // defaultButton gives a button object; standardButton maps it back to Yes or No for
      // comparison.
      seen.defaultButton = box->standardButton(box->defaultButton());
      QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(prompter.question(QStringLiteral("确定要删除相册 \"旅行\" 吗？"),
                                QStringLiteral("删除相册"), defaultYes),
              defaultYes);
    EXPECT_EQ(seen.text, QStringLiteral("确定要删除相册 \"旅行\" 吗？"));
    EXPECT_EQ(seen.title, QStringLiteral("删除相册"));
    EXPECT_EQ(seen.defaultButton, defaultYes ? QMessageBox::Yes : QMessageBox::No);
  }

  SeenBox seen;
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen.text = box->text();
    seen.icon = box->icon();
    // Escape closes an information box; info returns nothing, so only what it showed is checked.
    QTest::keyClick(box, Qt::Key_Escape);
  });
  prompter.info(QStringLiteral("请为您的相册命名"), QStringLiteral("提示"));
  EXPECT_EQ(seen.text, QStringLiteral("请为您的相册命名"));
  EXPECT_EQ(seen.icon, QMessageBox::Information);
}

// The box that tells where an output is: Enter and Esc take OK; only the
// extra button answers true.
TEST(MessageBoxPrompterTest, AnOfferIsTrueOnlyForItsOwnButton) {
  MessageBoxPrompter prompter;
  struct Case {
    const char* name;
    std::function<void(QMessageBox*)> answer;
    bool expected;
  };
  const Case cases[] = {
      {"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, false},
      {"Esc", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
      {"the action",
       [](QMessageBox* box) {
         // The extra button is found by its object name, so this row also checks that the prompter
         // names it offerAction.
         auto* action = box->findChild<QPushButton*>(QStringLiteral("offerAction"));
         ASSERT_NE(action, nullptr);
         EXPECT_EQ(action->text(), QStringLiteral("打开文件夹"));
         QTest::mouseClick(action, Qt::LeftButton);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeenBox seen;
    // c is captured by reference; this holds because the timer fires while offer is still blocking
    // within the same iteration.
    QTimer::singleShot(0, [&seen, &c] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      seen.text = box->text();
      seen.icon = box->icon();
      c.answer(box);
    });
    EXPECT_EQ(prompter.offer(QStringLiteral("电子相册已做好"), QStringLiteral("提示"),
                             QStringLiteral("打开文件夹")),
              c.expected);
    EXPECT_EQ(seen.text, QStringLiteral("电子相册已做好"));
    EXPECT_EQ(seen.icon, QMessageBox::Information);
  }
}

TEST(MessageBoxPrompterTest, AnotherThreadIsRefusedWithTheDefaultAndNoBox) {
#ifndef QT_NO_DEBUG
  GTEST_SKIP() << "a debug build stops at the refusal";
#else
  MessageBoxPrompter prompter;
  // Each answer starts at the opposite of what is expected, so a call that never assigns still
  // fails the check.
  bool answerYes = false;
  bool answerNo = true;
  QString file = QStringLiteral("unset");
  std::thread other([&] {
    // From this thread the prompter refuses: question returns its own default argument, info shows
    // nothing and chooseFile returns empty.
    answerYes = prompter.question(QStringLiteral("?"), QStringLiteral("t"), true);
    answerNo = prompter.question(QStringLiteral("?"), QStringLiteral("t"), false);
    prompter.info(QStringLiteral("!"), QStringLiteral("t"));
    file = prompter.chooseFile(QStringLiteral("开启相册"), QStringLiteral("*.alb|*.alb"), {});
  });
  other.join();
  EXPECT_TRUE(answerYes);
  EXPECT_FALSE(answerNo);
  EXPECT_TRUE(file.isEmpty());
  // No message box may exist among the top-level widgets afterwards.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    EXPECT_EQ(qobject_cast<QMessageBox*>(widget), nullptr);
  }
#endif
}

}  // namespace
}  // namespace vtl::platform::ui
