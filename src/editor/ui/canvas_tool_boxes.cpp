/*
 * Builds the two canvas tool boxes as hidden frames on the host, gives each index one button with
 * its caption and tooltip, and re-emits every button's clicked, pressed and released signals with
 * that index. The constructor adds each listed button to exactly one box, which makes that box its
 * parent widget. place relies on that parentage to pick which buttons it shows. It then sizes the
 * chosen box and sets it beside the frame inside the host.
 */
#include "editor/ui/canvas_tool_boxes.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace vtl::editor::ui {
namespace {

// Short captions; the tooltips say what each button does.
const char* const kCaptions[kToolButtonCount] = {
    "放大", "缩小", "左转", "右转", "色彩 ✓", "清空", "编辑", "删除", "编辑", "色彩", "肤色 ✓", "肤色"};
// Order of the buttons in the photo tool box.
constexpr int kPhotoOrder[] = {0, 1, 2, 3, 4, 9, 10, 11, 5, 6};
// A button left out of both orders has no box as its parent, so place never shows it.
constexpr int kTextOrder[] = {8, 7};

}  // namespace

// Every button exists from construction on; which one a box shows is decided later, in place.
CanvasToolBoxes::CanvasToolBoxes(QWidget* host) : QObject(host), m_host(host) {
  m_photoBox = newBox("PictureToolBox");
  m_textBox = newBox("TextToolBox");
  for (int index = 0; index < kToolButtonCount; ++index) {
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("ToolButton%1").arg(index));
    button->setText(QString::fromUtf8(kCaptions[index]));
    button->setToolTip(ToolButtonTooltip(index));
    button->setAccessibleName(ToolButtonTooltip(index));
    // Tab focus only: a click on a button leaves keyboard focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    m_buttons[index] = button;
    // The captured index lets one signal of each kind say which button fired.
    connect(button, &QToolButton::clicked, this, [this, index] { emit clicked(index); });
    connect(button, &QToolButton::pressed, this, [this, index] { emit pressed(index); });
    connect(button, &QToolButton::released, this, [this, index] { emit released(index); });
  }
  // addWidget reparents each button to its box; place tells the boxes' buttons apart by that
  // parent.
  for (int index : kPhotoOrder) m_photoBox->layout()->addWidget(m_buttons[index]);
  for (int index : kTextOrder) m_textBox->layout()->addWidget(m_buttons[index]);
}

// Every box starts hidden, with a tight horizontal layout; place shows it when it is needed.
QFrame* CanvasToolBoxes::newBox(const char* name) {
  auto* box = new QFrame(m_host);
  box->setObjectName(QString::fromLatin1(name));
  box->setFrameShape(QFrame::StyledPanel);
  box->setAutoFillBackground(true);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(3, 3, 3, 3);
  layout->setSpacing(2);
  box->hide();
  return box;
}

void CanvasToolBoxes::hideAll() {
  m_photoBox->hide();
  m_textBox->hide();
}

void CanvasToolBoxes::place(const OverlayState& state, const QRect& frame) {
  QFrame* shown = state.toolBox == ToolBox::Photo  ? m_photoBox
                  : state.toolBox == ToolBox::Text ? m_textBox
                                                   : nullptr;
  QFrame* other = shown == m_photoBox ? m_textBox : m_photoBox;
  other->hide();
  if (!shown) {
    m_photoBox->hide();
    return;
  }
  for (int index = 0; index < kToolButtonCount; ++index) {
    // Only this box's own buttons are touched; the other box's buttons keep their state while
    // hidden.
    if (m_buttons[index]->parentWidget() == shown) {
      m_buttons[index]->setVisible(state.buttonVisible[index]);
    }
  }
  // Resized after the visibility changes, so the size hint counts only the buttons now shown.
  shown->adjustSize();
  const QSize size = shown->sizeHint();
  const QRect area = m_host->rect();
  constexpr int kGap = 6;
  int top = frame.bottom() + kGap;
  // Example: frame bottom 400 and box height 40 give top 406; if the host ends at 430, then 446 >
  // 430, and with frame top 200 the box goes to 200 - 6 - 40 = 154 when that is inside the host.
  if (top + size.height() > area.bottom() && frame.top() - kGap - size.height() >= area.top()) {
    top = frame.top() - kGap - size.height();
  }
  // The upper bound never drops below area.top(), so a box taller than the host stays at the top
  // rather than making clamp's range invalid.
  top = std::clamp(top, area.top(), std::max(area.top(), area.bottom() - size.height()));
  const int left = std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - size.width()));
  shown->setGeometry(QRect(QPoint(left, top), size));
  shown->show();
  // Raised above the viewport's other children, so it is drawn over the canvas.
  shown->raise();
}

}  // namespace vtl::editor::ui
