/*
 * Builds the program's single look and gives it to the whole QApplication. ApplyAppStyle switches
 * to the Fusion style when the factory can make it, installs the light palette, sets a 10-point
 * font from InterfaceFontFamily and applies the style sheet. NewWindowButton makes buttons that
 * suit that sheet.
 */
#include "shell/ui/app_style.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>

namespace vtl::shell::ui {
namespace {

// Warm paper white with a green accent, the colours of the program's pages.
constexpr QRgb kWindow = 0xfff6f4ef;
constexpr QRgb kBase = 0xffffffff;
constexpr QRgb kText = 0xff2b2b2b;
constexpr QRgb kAccent = 0xff3f8f5f;
constexpr QRgb kMuted = 0xff8a8a8a;

QPalette appPalette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(kWindow));
  p.setColor(QPalette::WindowText, QColor(kText));
  p.setColor(QPalette::Base, QColor(kBase));
  p.setColor(QPalette::AlternateBase, QColor(0xfff0ede6));
  p.setColor(QPalette::Text, QColor(kText));
  p.setColor(QPalette::Button, QColor(0xffece8df));
  p.setColor(QPalette::ButtonText, QColor(kText));
  p.setColor(QPalette::Highlight, QColor(kAccent));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::ToolTipBase, QColor(kBase));
  p.setColor(QPalette::ToolTipText, QColor(kText));
  p.setColor(QPalette::PlaceholderText, QColor(kMuted));
  // The plain setColor calls above fill every colour group; only the disabled group of these three
  // text roles is then overridden to the muted grey, so disabled text reads greyed out.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, QColor(kMuted));
  }
  return p;
}

// Spin boxes keep the style's own frame: a sheet border loses their arrows.
// Sizes in the sheet are in device-independent pixels, so they follow
// QT_SCALE_FACTOR and the screen's scale together with the text.
const char kStyleSheet[] = R"(
QPushButton {
  border: 1px solid #b9b2a3; border-radius: 4px; background: #ece8df;
  padding: 4px 14px; min-width: 64px; min-height: 20px;
}
QPushButton:hover { background: #e2ddd1; }
QPushButton:pressed { background: #d6d0c2; }
QPushButton:default { border: 1px solid #3f8f5f; }
QPushButton:focus { border: 2px solid #3f8f5f; }
QPushButton:disabled { color: #8a8a8a; background: #f0ede6; }
QLineEdit {
  border: 1px solid #b9b2a3; border-radius: 3px; background: #ffffff;
  padding: 3px 4px; min-height: 20px;
}
QLineEdit:focus { border: 1px solid #3f8f5f; }
QProgressBar {
  border: 1px solid #b9b2a3; border-radius: 3px; background: #ffffff;
  text-align: center; min-height: 18px;
}
QProgressBar::chunk { background: #3f8f5f; border-radius: 2px; }
QTreeWidget { border: 1px solid #b9b2a3; background: #ffffff; }
QTreeWidget::item { padding: 2px 8px; }
)";

}  // namespace

QString InterfaceFontFamily() {
  const QStringList families = QFontDatabase::families();
  // The faces are tried in the order SC, TC, JP and the first installed one wins; a machine with
  // only the TC face gets TC, and one with none gets the family of a default QFont.
  for (const char* wanted : {"Noto Sans CJK SC", "Noto Sans CJK TC", "Noto Sans CJK JP"}) {
    if (families.contains(QString::fromLatin1(wanted))) return QString::fromLatin1(wanted);
  }
  return QFont().family();
}

void ApplyAppStyle(QApplication& app) {
  // When Fusion cannot be created, the platform's current style stays and only the palette, font
  // and sheet change.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
  app.setPalette(appPalette());
  QFont font(InterfaceFontFamily());
  font.setPointSize(10);
  app.setFont(font);
  app.setStyleSheet(QString::fromLatin1(kStyleSheet));
}

QPushButton* NewWindowButton(const char* caption, const char* name, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  // Caption width plus 32 pixels leaves room for the sheet's 14-pixel padding on both sides and
  // its borders; a caption 48 pixels wide gives a minimum of 80.
  button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 32);
  return button;
}

}  // namespace vtl::shell::ui
