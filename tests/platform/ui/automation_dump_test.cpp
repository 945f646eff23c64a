/*
 * Checks AutomationDump, which writes the open windows and their widgets to a JSON file. Each
 * window object has a name and a "widgets" array whose entries carry a name, text, a screen
 * rectangle, its visible part and, for lists, their rows. The test builds a dialog with a button,
 * a password box, a list and a scroll area hiding a button. It shows the dialog, writes the dump
 * once with writeNow and reads the file back.
 */
#include "platform/ui/automation_dump.h"

#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace vtl::platform::ui {
namespace {

// Looks first at each window's own name, then at its widgets. It returns an empty object when
// nothing matches, so a missing widget makes later checks fail rather than crash.
QJsonObject widgetNamed(const QJsonObject& dump, const QString& name) {
  for (const QJsonValue& window : dump.value("windows").toArray()) {
    if (window.toObject().value("name").toString() == name) return window.toObject();
    for (const QJsonValue& widget : window.toObject().value("widgets").toArray())
      if (widget.toObject().value("name").toString() == name) return widget.toObject();
  }
  return {};
}

// Rectangles are stored as [x, y, width, height]; any other shape gives a null QRect, which counts
// as empty.
QRect rectOf(const QJsonValue& value) {
  const QJsonArray r = value.toArray();
  return r.size() == 4 ? QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()) : QRect();
}

// What a driver of the program reads: where a button is, the rows of a list,
// what a scroll area hides; never what a password box holds.
TEST(AutomationDumpTest, TellsWhereWidgetsAreAndKeepsPasswordsOut) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QDialog window;
  window.setObjectName(QStringLiteral("frmTest"));
  // The layout makes each widget added below a child of the window, so all are destroyed with it.
  auto* layout = new QVBoxLayout(&window);
  auto* ok = new QPushButton(QStringLiteral("确定"));
  ok->setObjectName(QStringLiteral("cmdOK"));
  auto* password = new QLineEdit(QStringLiteral("secret-words"));
  password->setObjectName(QStringLiteral("txtPassword"));
  password->setEchoMode(QLineEdit::Password);
  auto* list = new QListWidget;
  list->setObjectName(QStringLiteral("lstAlbums"));
  list->addItems({QStringLiteral("旅行"), QStringLiteral("家")});
  auto* scroll = new QScrollArea;
  scroll->setFixedSize(120, 60);
  auto* inside = new QWidget;
  inside->setFixedSize(120, 400);
  auto* below = new QPushButton(QStringLiteral("below"), inside);
  below->setObjectName(QStringLiteral("cmdBelow"));
  // The viewport is 60 high while the button sits at y 300 of a 400-high page, so it starts out of
  // sight.
  below->move(0, 300);
  scroll->setWidget(inside);
  for (QWidget* w : {static_cast<QWidget*>(ok), static_cast<QWidget*>(password),
                     static_cast<QWidget*>(list), static_cast<QWidget*>(scroll)})
    layout->addWidget(w);
  window.show();
  // Waiting for exposure makes the geometry real before it is recorded.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  const QString file = folder.filePath(QStringLiteral("widgets.json"));
  AutomationDump dump(file);
  dump.writeNow();
  QFile read(file);
  ASSERT_TRUE(read.open(QIODevice::ReadOnly));
  const QByteArray bytes = read.readAll();
  // The raw bytes are searched, so the secret must be absent from every field, not only "text".
  EXPECT_FALSE(bytes.contains("secret-words"));
  const QJsonObject root = QJsonDocument::fromJson(bytes).object();

  const QJsonObject button = widgetNamed(root, QStringLiteral("cmdOK"));
  EXPECT_EQ(button.value("text").toString(), QStringLiteral("确定"));
  // The dump reports device pixels: with ratio 2, a button at (10, 20) of size 80 by 30 is
  // expected at (20, 40, 160, 60).
  const qreal ratio = ok->devicePixelRatioF();
  const QPoint at = ok->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(rectOf(button.value("rect")),
            QRect(qRound(at.x() * ratio), qRound(at.y() * ratio), qRound(ok->width() * ratio),
                  qRound(ok->height() * ratio)));
  // A fully shown button has all of its rectangle visible.
  EXPECT_EQ(rectOf(button.value("visible")), rectOf(button.value("rect")));

  const QJsonArray rows = widgetNamed(root, QStringLiteral("lstAlbums")).value("rows").toArray();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1].toObject().value("text").toString(), QStringLiteral("家"));
  EXPECT_FALSE(rectOf(rows[1].toObject().value("rect")).isEmpty());

  // Scrolled out of sight: listed, but with nothing shown to click.
  EXPECT_TRUE(rectOf(widgetNamed(root, QStringLiteral("cmdBelow")).value("visible")).isEmpty());
  // The password field reports text of the same length as the real one but, per the byte check
  // above, none of its characters.
  EXPECT_EQ(widgetNamed(root, QStringLiteral("txtPassword")).value("text").toString().size(),
            QStringLiteral("secret-words").size());
}

}  // namespace
}  // namespace vtl::platform::ui
