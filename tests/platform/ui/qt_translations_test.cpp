// Qt's own texts in Chinese: the standard buttons of the message boxes and
// the texts of Qt's own file dialog, as the programs install them at start.
#include "platform/qt_translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vtl::platform {
namespace {

// A button's text without its mnemonic ("否(&N)" reads "否").
QStringList buttonTexts(const QMessageBox& box) {
  QStringList texts;
  for (QAbstractButton* button : box.buttons()) {
    QString text = button->text();
    // A mnemonic in brackets is cut only at the end of the text, where the Chinese translations
    // place it; a bare ampersand, as in "&Yes", is dropped next.
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
    texts << text.remove(QLatin1Char('&'));
  }
  return texts;
}

QStringList labelTexts(const QWidget& window) {
  QStringList texts;
  for (const QLabel* label : window.findChildren<QLabel*>()) texts << label->text();
  return texts;
}

TEST(QtTranslationsTest, StandardButtonsAndFileDialogAreChinese) {
  // The catalogues are installed only while this object lives; the assertion names the folder that
  // was searched when the base one is missing.
  const QtTranslations texts;
  ASSERT_TRUE(texts.baseLoaded()) << "qtbase_zh_CN.qm missing in "
                                  << QtTranslations::defaultFolder().toStdString();

  QMessageBox info(QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("x"),
                   QMessageBox::Ok);
  EXPECT_EQ(buttonTexts(info), QStringList{QStringLiteral("确定")});
  QMessageBox question(QMessageBox::Question, QStringLiteral("退出"), QStringLiteral("x"),
                       QMessageBox::Yes | QMessageBox::No);
  QStringList yesNo = buttonTexts(question);
  // Both lists are sorted because the order of Yes and No depends on the platform style.
  yesNo.sort();
  QStringList expected{QStringLiteral("是"), QStringLiteral("否")};
  expected.sort();
  EXPECT_EQ(yesNo, expected);

  // Qt's own dialog, as the file choice shows it where the desktop has none.
  QFileDialog dialog(nullptr, QStringLiteral("开启相册"), QDir::tempPath(),
                     QStringLiteral("Album Files(*.alb)"));
  // Qt's own widgets are forced so that their labels can be read.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const QStringList labels = labelTexts(dialog);
  // The English label must be gone, and the Chinese one present somewhere among the labels.
  EXPECT_FALSE(labels.contains(QStringLiteral("Look in:"))) << labels.join(' ').toStdString();
  EXPECT_TRUE(labels.join(QString()).contains(QStringLiteral("查找范围")))
      << labels.join(' ').toStdString();
  QFileDialog folders(nullptr, QStringLiteral("选择文件夹"), QDir::tempPath());
  folders.setOption(QFileDialog::DontUseNativeDialog);
  // In folder mode the accept button's text changes, so its translation is checked separately.
  folders.setFileMode(QFileDialog::Directory);
  auto* box = folders.findChild<QDialogButtonBox*>();
  ASSERT_NE(box, nullptr);
  for (QAbstractButton* button : box->buttons())
    EXPECT_FALSE(button->text().contains(QStringLiteral("Choose"))) << button->text().toStdString();
}

TEST(QtTranslationsTest, GoneWithItsOwnerAndQuietWithoutCatalogues) {
  {
    const QtTranslations texts;
    ASSERT_TRUE(texts.baseLoaded());
  }
  // Once the translations object is gone, the standard button reads in English again.
  QMessageBox after(QMessageBox::Information, QString(), QString(), QMessageBox::Ok);
  EXPECT_EQ(buttonTexts(after), QStringList{QStringLiteral("OK")});

  QTemporaryDir empty;
  // A folder without catalogues loads nothing and reports no base catalogue, without failing.
  const QtTranslations none(empty.path());
  EXPECT_FALSE(none.baseLoaded());
  EXPECT_TRUE(none.loaded().isEmpty());
}

}  // namespace
}  // namespace vtl::platform
