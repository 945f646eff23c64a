/*
 * Each prompt first checks, through onUserInterfaceThread, that it runs on the application's
 * thread, and only then opens a modal Qt message box or file dialog owned by the active window.
 * Off that thread it shows nothing: info just returns, question returns defaultYes, offer returns
 * false and the file choosers return empty results.
 */
#include "platform/ui/message_box_prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

namespace vtl::platform::ui {
namespace {

bool onUserInterfaceThread(const QString& what) {
  // When no application object exists yet, the call counts as off the thread.
  if (qApp && QThread::currentThread() == qApp->thread()) return true;
  qCritical("refused to show \"%s\" off the user-interface thread", qPrintable(what));
  // A debug build stops here, where the caller can be seen.
  Q_ASSERT_X(false, "MessageBoxPrompter", "called off the user-interface thread");
  return false;
}

// Null when no window of the program is active; the dialog then has no parent.
QWidget* owner() { return QApplication::activeWindow(); }

}  // namespace

void MessageBoxPrompter::info(const QString& text, const QString& title) {
  if (!onUserInterfaceThread(text)) return;
  QMessageBox::information(owner(), title, text);
}

bool MessageBoxPrompter::question(const QString& text, const QString& title, bool defaultYes) {
  if (!onUserInterfaceThread(text)) return defaultYes;
  const auto answer =
      QMessageBox::question(owner(), title, text, QMessageBox::Yes | QMessageBox::No,
                            defaultYes ? QMessageBox::Yes : QMessageBox::No);
  return answer == QMessageBox::Yes;
}

bool MessageBoxPrompter::offer(const QString& text, const QString& title, const QString& action) {
  if (!onUserInterfaceThread(text)) return false;
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, owner());
  QPushButton* act = box.addButton(action, QMessageBox::ActionRole);
  // The name lets the automation dump list this button, since it lists every named widget.
  act->setObjectName(QStringLiteral("offerAction"));
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  // The path in the text can be selected and copied.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  box.exec();
  // Any button closes a QMessageBox, so the answer is which one was clicked. OK, Esc and closing
  // the window all give false.
  return box.clickedButton() == act;
}

QString MessageBoxPrompter::chooseFile(const QString& title, const QString& filter,
                                       const QString& startFolder) {
  if (!onUserInterfaceThread(title)) return {};
  // Cancelling the dialog gives an empty string.
  return QFileDialog::getOpenFileName(owner(), title, startFolder, QtFileFilter(filter));
}

QStringList MessageBoxPrompter::chooseFiles(const QString& title, const QString& filter,
                                            const QString& startFolder) {
  if (!onUserInterfaceThread(title)) return {};
  // Cancelling the dialog gives an empty list.
  return QFileDialog::getOpenFileNames(owner(), title, startFolder, QtFileFilter(filter));
}

QString MessageBoxPrompter::chooseSaveFile(const QString& title, const QString& filter,
                                           const QString& suggested) {
  if (!onUserInterfaceThread(title)) return {};
  // `suggested` sets the dialog's initial file path and name.
  return QFileDialog::getSaveFileName(owner(), title, suggested, QtFileFilter(filter));
}

}  // namespace vtl::platform::ui
