// Takes screenshots of the colour picker with a colour chosen, and of a
// frameless pop-up with its drop shadow, as a user sees them: run under a
// virtual X server by scripts/screenshots.
//   vtl_colour_screenshots OUT_FOLDER SUFFIX
// Writes OUT_FOLDER/colour-pick-SUFFIX.png and popup-shadow-SUFFIX.png.
#include "photoedit/ui/colour_pick_dialog.h"
#include "photoedit/ui/colour_pick_views.h"
#include "shell/ui/app_style.h"
#include "shell/ui/drop_shadow.h"
#include "support/ui/window_grab.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

using namespace vtl;

namespace {

bool shootPicker(const QString& file) {
  photoedit::ui::ColourPickDialog picker(QStringLiteral("COLORBORDER"), qRgb(40, 90, 160));
  picker.show();
  if (!QTest::qWaitForWindowExposed(&picker)) return false;
  // An orange: a click in the field, then a click on the bar.
  auto* field = picker.field();
  auto* bar = picker.bar();
  QTest::mouseClick(field, Qt::LeftButton, {}, field->widgetPoint(QPoint(58, 40)));
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->widgetPoint(100));
  picker.box(1)->setFocus();
  return test::GrabWindowTo(picker, file);
}

// A tool window with a frameless pop-up strip over it, as the text editor's
// style strip sits.
bool shootPopup(const QString& file) {
  QWidget window;
  window.setWindowTitle(QStringLiteral("文字编辑"));
  window.resize(520, 320);
  auto* layout = new QVBoxLayout(&window);
  auto* text = new QLabel(QStringLiteral("在这里输入文字，样式条浮在上面。"), &window);
  text->setWordWrap(true);
  layout->addWidget(text);
  layout->addStretch(1);

  auto* popup = new QFrame(&window);
  popup->setFrameShape(QFrame::Box);
  popup->setAutoFillBackground(true);
  auto* row = new QHBoxLayout(popup);
  for (const char* caption : {"文字", "描边", "阴影"}) {
    row->addWidget(new QPushButton(QString::fromUtf8(caption), popup));
  }
  popup->adjustSize();
  popup->move(60, 90);
  shell::ui::DropShadow::Attach(popup);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  return test::GrabWindowTo(window, file);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  shell::ui::ApplyAppStyle(app);
  if (argc < 3) {
    std::fprintf(stderr, "usage: vtl_colour_screenshots OUT_FOLDER SUFFIX\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QString suffix = QString::fromLocal8Bit(argv[2]);
  bool ok = shootPicker(out + QStringLiteral("/colour-pick-") + suffix + QStringLiteral(".png"));
  ok = shootPopup(out + QStringLiteral("/popup-shadow-") + suffix + QStringLiteral(".png")) && ok;
  return ok ? 0 : 1;
}
