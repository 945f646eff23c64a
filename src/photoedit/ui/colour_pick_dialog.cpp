/*
 * Wires three picking views and three number boxes to one ColourPickState. Field picks, bar picks
 * and box edits each update the state, and showColour or showBar then redraws the swatch, boxes,
 * bar and pointers from it. The opened colour is kept opaque; it seeds the state and the last
 * accepted box values. For box input, an event filter first drops unwanted keys and input-method
 * text, then EditNumberBox decides what the box shows and whether a value is taken. On accept,
 * frame-style keys get the picked colour written into the held style record before the dialog
 * closes.
 */
#include "photoedit/ui/colour_pick_dialog.h"

#include "photoedit/ui/colour_pick_views.h"
#include "shell/ui/app_style.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vtl::photoedit::ui {

namespace {

// Index 0 is red and 1 is green; any other index is blue.
int channel(QRgb rgb, int index) {
  return index == 0 ? qRed(rgb) : index == 1 ? qGreen(rgb) : qBlue(rgb);
}

// An empty string also counts as all digits, so an empty input-method commit passes the filter.
bool allDigits(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

ColourPickDialog::ColourPickDialog(const QString& requestKey, QRgb current, QWidget* parent)
    : QDialog(parent), m_requestKey(requestKey), m_opened(qRgb(qRed(current), qGreen(current), qBlue(current))) {
  setObjectName(QStringLiteral("frmcolorPick"));
  setWindowTitle(QStringLiteral("选择颜色"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  m_field = new HueFieldView(this);
  m_bar = new LightnessBarView(this);
  m_swatch = new SwatchView(this);

  static const char* const kCaptions[] = {"红(&R)：", "绿(&G)：", "蓝(&B)："};
  auto* boxes = new QGridLayout;
  boxes->setHorizontalSpacing(6);
  for (int i = 0; i < 3; ++i) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("Text1_%1").arg(i));
    box->setMaxLength(3);
    box->setAlignment(Qt::AlignRight);
    // The width comes from the font's width of four zeros, so three digits fit whatever the font.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 18);
    // Letters never reach the box (eventFilter); what does goes through
    // the box rule.
    box->installEventFilter(this);
    // textEdited fires only for user edits, not for setText, so showColour writing the boxes does
    // not loop back into boxEdited.
    connect(box, &QLineEdit::textEdited, this, [this, i] { boxEdited(i); });
    auto* caption = new QLabel(QString::fromUtf8(kCaptions[i]), this);
    caption->setBuddy(box);
    boxes->addWidget(caption, i, 0);
    boxes->addWidget(box, i, 1);
    m_boxes[i] = box;
  }

  m_ok = shell::ui::NewWindowButton("确定", "Command1", this);
  m_cancel = shell::ui::NewWindowButton("取消", "Command2", this);
  // Enter anywhere in the picker takes the colour; Esc leaves it.
  m_ok->setAutoDefault(true);
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* side = new QVBoxLayout;
  side->addWidget(m_swatch);
  side->addSpacing(8);
  side->addLayout(boxes);
  side->addStretch(1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  side->addLayout(buttons);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(10);
  layout->addWidget(m_field, 0, Qt::AlignTop);
  layout->addWidget(m_bar, 0, Qt::AlignTop);
  layout->addLayout(side);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  setTabOrder(m_field, m_bar);
  setTabOrder(m_bar, m_boxes[0]);
  setTabOrder(m_boxes[0], m_boxes[1]);
  setTabOrder(m_boxes[1], m_boxes[2]);
  setTabOrder(m_boxes[2], m_ok);
  setTabOrder(m_ok, m_cancel);

  connect(m_field, &HueFieldView::picked, this, &ColourPickDialog::pickField);
  connect(m_bar, &LightnessBarView::picked, this, &ColourPickDialog::pickBar);

  // The state opens on the opaque colour, and the last accepted values start from its channels
  // before showColour writes the boxes.
  m_state.open(m_opened);
  for (int i = 0; i < 3; ++i) m_lastValid[i] = channel(m_opened, i);
  showColour(true);
  m_field->setFocus();
}

void ColourPickDialog::accept() {
  // Only the frame-style keys change the record; for any other key, frameStyle() hands back what
  // setFrameStyle stored.
  if (CarriesFrameStyle(m_requestKey)) m_style = WithPickedColour(m_style, m_requestKey, colour());
  QDialog::accept();
}

bool ColourPickDialog::eventFilter(QObject* watched, QEvent* event) {
  // Only the three number boxes are filtered; events for any other watched object go straight to
  // the base class.
  const bool isBox = std::find(m_boxes.begin(), m_boxes.end(), watched) != m_boxes.end();
  if (isBox && event->type() == QEvent::KeyPress) {
    // Keys that type text: digits and backspace only. Keys that type
    // nothing (Tab, arrows, Enter, Esc, shortcuts) keep their use.
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Returning true swallows the key. Only the first character of the key's text is tested, and
    // Backspace's text is not printable, so it gets through.
    if (!text.isEmpty() && text.at(0).isPrint() && !IsNumberBoxKey(text.at(0))) return true;
  }
  if (isBox && event->type() == QEvent::InputMethod) {
    // An input-method commit is dropped whole unless every character is a digit; accept marks the
    // event as handled.
    if (!allDigits(static_cast<QInputMethodEvent*>(event)->commitString())) {
      event->accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ColourPickDialog::pickField(QPoint fieldPixel) {
  // This is read before the pick, so it tells whether the bar had been picked at some earlier
  // time.
  const bool colourFollows = m_state.barPicked();
  // A false result means the state did not take this pixel, and nothing is redrawn.
  if (!m_state.pickField(fieldPixel.x(), fieldPixel.y())) return;
  // Before the bar was ever picked, only the bar shows the new hue.
  showBar();
  m_field->setPointer(m_state.fieldPointer());
  // Once the bar has been picked, the colour follows the field, so the swatch, boxes and pointers
  // are all refreshed.
  if (colourFollows) showColour(true);
}

void ColourPickDialog::pickBar(int barY) {
  // The bar height goes with the y so the state can place it on the bar. A rejected pick redraws
  // nothing.
  if (!m_state.pickBar(barY, LightnessBarView::kBarHeight)) return;
  showColour(true);
}

void ColourPickDialog::boxEdited(int index) {
  QLineEdit* box = m_boxes[index];
  // EditNumberBox receives the box text and the last accepted value, and returns the text to show
  // plus, optionally, a value to take.
  const NumberBoxEdit edit = EditNumberBox(box->text(), m_lastValid[index]);
  // setText resets the cursor and undo history, so it is only called when the text actually
  // changes.
  if (edit.text != box->text()) box->setText(edit.text);
  if (!edit.taken) return;
  m_lastValid[index] = *edit.taken;
  // The colour is rebuilt from all three last accepted values, not just this box.
  m_state.setBoxes(qRgb(m_lastValid[0], m_lastValid[1], m_lastValid[2]));
  // false keeps what the user typed in the boxes; only the tooltips, swatch, bar and pointers
  // follow the new colour.
  showColour(false);
}

void ColourPickDialog::showColour(bool writeBoxes) {
  const QRgb rgb = m_state.colour();
  for (int i = 0; i < 3; ++i) {
    if (writeBoxes) {
      // The last accepted values are reset from the state, so later box edits start from the
      // colour now shown.
      m_lastValid[i] = channel(rgb, i);
      m_boxes[i]->setText(QString::number(m_lastValid[i]));
    }
    // The tooltip shows the last accepted value, even while the box holds text that was not taken.
    m_boxes[i]->setToolTip(QString::number(m_lastValid[i]));
  }
  m_swatch->setColour(rgb);
  showBar();
  m_field->setPointer(m_state.fieldPointer());
  m_bar->setPointer(m_state.barPointer());
}

void ColourPickDialog::showBar() {
  // The bar image is regenerated from the current hue and saturation at the view's width.
  m_bar->setBar(LightnessBar(m_state.hue(), m_state.saturation(), LightnessBarView::kBarWidth));
}

}  // namespace vtl::photoedit::ui
