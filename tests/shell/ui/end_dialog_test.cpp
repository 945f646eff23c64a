/*
 * Checks that each EndDialog button reports its choice whether it is clicked or reached by Tab and
 * pressed with Return, and that Escape leaves no choice.
 */
#include "shell/ui/end_dialog.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace vtl::shell::ui {
namespace {

using Choice = EndDialog::Choice;

TEST(EndDialogTest, EachButtonSaysWhatWasChosenByMouseAndByKeyboard) {
  struct Case {
    // A member-function pointer, so one loop drives all three buttons on fresh dialogs.
    QPushButton* (EndDialog::*button)() const;
    Choice choice;
    // The tab order is exit, new album, open album, so these counts must follow it.
    int tabs;  // from the first button
  };
  for (const Case& c : std::vector<Case>{{&EndDialog::exitButton, Choice::Exit, 0},
                                         {&EndDialog::newAlbumButton, Choice::NewAlbum, 1},
                                         {&EndDialog::openAlbumButton, Choice::OpenAlbum, 2}}) {
    EndDialog clicked;
    clicked.show();
    QTest::mouseClick((clicked.*c.button)(), Qt::LeftButton);
    EXPECT_EQ(clicked.choice(), c.choice);
    EXPECT_FALSE(clicked.isVisible());

    EndDialog typed;
    typed.show();
    // Keys reach only the focused widget, so the dialog must be active before Tab is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&typed));
    for (int i = 0; i < c.tabs; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), (typed.*c.button)());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(typed.choice(), c.choice);
    EXPECT_EQ(typed.result(), QDialog::Accepted);
  }
  EndDialog escaped;
  escaped.show();
  QTest::keyClick(&escaped, Qt::Key_Escape);
  // Escape rejects without choosing: None, not Exit.
  EXPECT_EQ(escaped.choice(), Choice::None);
  EXPECT_EQ(escaped.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace vtl::shell::ui
