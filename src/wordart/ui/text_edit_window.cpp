/*
 * A dialog that edits one text item's settings and talks to the album only through a TextItemLink.
 * The constructor builds the controls, wires them, then fills them from link.load(). Each user
 * change either merges a format into the whole document or stores a value, then calls changed().
 * changed() sends values() as a preview unless the controls are being filled (m_showing), a close
 * is pending (m_closing) or "预览" is unticked. Accept and reject only disable the window and ask
 * the link to commit or cancel. The dialog really closes in ended(), when the link reports the
 * outcome, and a failed commit hands the text back to the user.
 */
#include "wordart/ui/text_edit_window.h"

#include "photoedit/ui/colour_picker.h"
#include "wordart/ui/font_size_steps.h"
#include "wordart/ui/style_samples.h"
#include "wordart/rtf_reader.h"
#include "wordart/rtf_writer.h"
#include "wordart/ui/style_strip.h"
#include "wordart/ui/text_editor_labels.h"
#include "wordart/ui/text_item_link.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace vtl::wordart::ui {
namespace {

// Maps a stored alignment value to a Qt block alignment: fit becomes justify, and any value not
// listed falls back to left.
Qt::Alignment BoxAlignment(int alignment) {
  switch (alignment) {
    case kTextAlignRight: return Qt::AlignRight;
    case kTextAlignCentre: return Qt::AlignHCenter;
    case kTextAlignFit: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
  }
}

// The pixmap is 28x28 device pixels drawn at ratio 2, so it shows as 14x14. The outline rectangle
// spans 0.5 to 13.5 so the 1-unit pen stays inside the swatch.
QIcon Swatch(QRgb colour) {
  QPixmap pixmap(QSize(14, 14) * 2);
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QColor(120, 120, 120));
  p.setBrush(QColor(colour));
  p.drawRect(QRectF(0.5, 0.5, 13, 13));
  return QIcon(pixmap);
}

}  // namespace

TextEditWindow::TextEditWindow(TextItemLink& link, QWidget* parent)
    : QDialog(parent), m_link(link) {
  setObjectName(QStringLiteral("frmTextEdit"));
  setWindowTitle(QStringLiteral("编辑文字"));
  buildControls();
  // Values are shown only after connecting. This lets the slider handlers fill the width, opacity
  // and shadow labels, while m_showing keeps changed() from previewing.
  connectControls();
  showValues(m_link.load());
}

TextEditWindow::~TextEditWindow() = default;

void TextEditWindow::connectControls() {
  connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) {
    // showPanel sets m_showing around its own setCurrentIndex, so only a tab click by the user
    // reaches showPanel and changed() here.
    if (m_showing) return;
    showPanel(tab == 1);
    changed();
  });
  connect(m_text, &QTextEdit::textChanged, this, &TextEditWindow::changed);
  connect(m_text, &QTextEdit::textChanged, m_sampleDelay, qOverload<>(&QTimer::start));
  connect(m_sampleDelay, &QTimer::timeout, this, &TextEditWindow::showSampleText);
  connect(m_fontList, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
    if (m_showing) return;
    // m_family changes only on a user pick. A family the machine lacks therefore survives in
    // values() even though the combo box shows a substitute.
    m_family = font.family();
    QTextCharFormat format;
    format.setFontFamilies({font.family()});
    formatWholeText(format);
    m_sampleDelay->start();
    changed();
  });
  // The box holds the size; the slider moves it from step to step.
  connect(m_sizeSlider, &QSlider::valueChanged, this, [this](int position) {
    // This check breaks the loop with the box handler below, which sets the slider back to the
    // step of the new size. A position outside FontSizeSteps() keeps the current size.
    if (FontSizeStepOf(m_sizeBox->value()) != position) {
      m_sizeBox->setValue(FontSizeSteps().value(position, m_sizeBox->value()));
    }
  });
  connect(m_sizeBox, &QSpinBox::valueChanged, this, [this](int size) {
    // Blocks the slider's valueChanged while it is snapped to the size's step, so the slider
    // handler above does not set the box again.
    const QSignalBlocker still(m_sizeSlider);
    m_sizeSlider->setValue(FontSizeStepOf(size));
    QTextCharFormat format;
    format.setFontPointSize(size);
    formatWholeText(format);
    changed();
  });
  connect(m_bold, &QToolButton::toggled, this, [this](bool on) {
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    formatWholeText(format);
    changed();
  });
  connect(m_italic, &QToolButton::toggled, this, [this](bool on) {
    QTextCharFormat format;
    format.setFontItalic(on);
    formatWholeText(format);
    changed();
  });
  for (int alignment = 0; alignment < m_align.size(); ++alignment) {
    // m_align is indexed by alignment value, so the loop index is the value stored in m_alignment.
    connect(m_align[alignment], &QToolButton::clicked, this, [this, alignment] {
      m_alignment = alignment;
      m_align[alignment]->setChecked(true);
      alignWholeText();
      changed();
    });
  }
  // Index 0 is the text colour, 1 the outline and 2 the shadow, matching m_colours.
  for (int i = 0; i < 3; ++i) connect(m_colour[i], &QPushButton::clicked, this, [this, i] { chooseColour(i); });
  connect(m_widthSlider, &QSlider::valueChanged, this, [this](int width) {
    m_widthLabel->setNum(width);
    changed();
  });
  connect(m_opacitySlider, &QSlider::valueChanged, this, [this](int opacity) {
    m_opacityLabel->setText(OpacityLabelText(opacity));
    changed();
  });
  connect(m_shadowSlider, &QSlider::valueChanged, this, [this](int width) {
    m_shadowLabel->setNum(width);
    changed();
  });
  connect(m_styleBox, &QPushButton::clicked, this, [this] { m_strip->popUp(m_styleBox, m_style); });
  connect(m_strip, &StyleStrip::styleChosen, this, &TextEditWindow::chooseStyle);
  connect(m_preview, &QCheckBox::toggled, this, [this](bool on) {
    // Only ticking sends a preview, and it carries the current state. Unticking leaves the last
    // preview on the page.
    if (on) changed();
  });
  connect(m_ok, &QPushButton::clicked, this, &TextEditWindow::accept);
  // The link's finished signal, not accept or reject, decides whether the dialog closes.
  connect(&m_link, &TextItemLink::finished, this, &TextEditWindow::ended);

  auto shortcut = [this](QKeySequence keys, auto slot) {
    auto* s = new QShortcut(keys, this);
    connect(s, &QShortcut::activated, this, slot);
  };
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_B), [this] { m_bold->toggle(); });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_I), [this] { m_italic->toggle(); });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), [this] { accept(); });
  // Keypad Enter arrives with KeypadModifier, so it needs its own sequence beside Ctrl+Return.
  shortcut(QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter)), [this] { accept(); });
}

void TextEditWindow::showPanel(bool wordArt) {
  m_wordArt = wordArt;
  // The previous flag is restored rather than cleared, so a call from showValues stays guarded
  // until showValues itself ends.
  const bool wasShowing = std::exchange(m_showing, true);
  m_tabs->setCurrentIndex(wordArt ? 1 : 0);
  m_showing = wasShowing;
  m_wordArtOnly->setVisible(wordArt);
}

void TextEditWindow::showValues(const TextItemSettings& given) {
  const TextItemSettings v = ClampedSettings(given);
  m_showing = true;
  showPanel(v.wordArt);
  m_family = v.fontFamily;
  m_fontList->setCurrentFont(QFont(v.fontFamily));
  // A value beyond a slider's usual range widens it rather than being cut.
  m_widthSlider->setMaximum(qMax(20, v.outlineWidth));
  m_shadowSlider->setMaximum(qMax(30, v.shadowWidth));
  m_sizeBox->setValue(v.fontSize);
  m_sizeSlider->setValue(FontSizeStepOf(v.fontSize));
  m_bold->setChecked(v.bold);
  m_italic->setChecked(v.italic);
  m_alignment = v.alignment;
  // m_align is indexed directly here, so v.alignment must be a valid button index after
  // ClampedSettings.
  m_align[m_alignment]->setChecked(true);
  m_colours[0] = RgbOfColourValue(v.textColour);
  m_colours[1] = RgbOfColourValue(v.outlineColour);
  m_colours[2] = RgbOfColourValue(v.shadowColour);
  for (int i = 0; i < 3; ++i) showColour(i);
  m_widthSlider->setValue(v.outlineWidth);
  m_opacitySlider->setValue(v.opacity);
  m_shadowSlider->setValue(v.shadowWidth);
  m_style = v.style;
  m_styleBox->setText(StyleName(m_style) + QStringLiteral("  ▾"));
  if (v.rtf.isEmpty()) m_text->clear();
  else ReadRtf(v.rtf, *m_text->document());
  // The whole text in the item's formats, so what is typed next takes them.
  QTextCharFormat format;
  format.setFontFamilies({v.fontFamily});
  format.setFontPointSize(v.fontSize);
  format.setFontWeight(v.bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(v.italic);
  format.setForeground(QColor(m_colours[0]));
  formatWholeText(format);
  alignWholeText();
  m_text->moveCursor(QTextCursor::End);
  m_showing = false;
  // The text changes made while filling started the sample timer. It is stopped and the samples
  // are rendered once, right away.
  m_sampleDelay->stop();
  showSampleText();
}

TextItemSettings TextEditWindow::values() const {
  TextItemSettings v;
  v.wordArt = m_wordArt;
  // An empty document is stored as an empty byte array rather than as RTF for no text.
  v.rtf = m_text->document()->isEmpty() ? QByteArray() : WriteRtf(*m_text->document());
  v.fontFamily = m_family;
  v.fontSize = m_sizeBox->value();
  v.bold = m_bold->isChecked();
  v.italic = m_italic->isChecked();
  v.alignment = m_alignment;
  v.textColour = ColourValueOfRgb(m_colours[0]);
  v.outlineColour = ColourValueOfRgb(m_colours[1]);
  v.outlineWidth = m_widthSlider->value();
  v.opacity = m_opacitySlider->value();
  v.style = m_style;
  v.shadowColour = ColourValueOfRgb(m_colours[2]);
  v.shadowWidth = m_shadowSlider->value();
  return v;
}

void TextEditWindow::changed() {
  if (m_showing || m_closing || !m_preview->isChecked()) return;
  m_link.preview(values());
}

void TextEditWindow::formatWholeText(const QTextCharFormat& format) {
  // Without a selection of the user's; the text moves in one undo step. The
  // caller previews once for the whole change.
  const bool wasShowing = std::exchange(m_showing, true);
  // The cursor position is restored afterwards, limited to characterCount() - 1, the last valid
  // position. For "ab" the count is 3, so the limit is 2.
  const int position = m_text->textCursor().position();
  QTextCursor all(m_text->document());
  all.beginEditBlock();
  all.select(QTextCursor::Document);
  all.mergeCharFormat(format);
  // mergeCharFormat reaches existing characters, and mergeBlockCharFormat reaches empty blocks
  // that have none.
  all.mergeBlockCharFormat(format);
  all.endEditBlock();
  QTextCursor back(m_text->document());
  back.setPosition(qMin(position, m_text->document()->characterCount() - 1));
  m_text->setTextCursor(back);
  // Sets the format for the next typed characters at the restored cursor.
  m_text->mergeCurrentCharFormat(format);
  m_showing = wasShowing;
}

void TextEditWindow::alignWholeText() {
  // The guard keeps the textChanged that a block-format change can trigger from sending a preview.
  const bool wasShowing = std::exchange(m_showing, true);
  QTextBlockFormat format;
  format.setAlignment(BoxAlignment(m_alignment));
  QTextCursor all(m_text->document());
  all.select(QTextCursor::Document);
  all.mergeBlockFormat(format);
  m_showing = wasShowing;
}

void TextEditWindow::chooseColour(int index) {
  static const char* const keys[3] = {"ColorPicker1", "ColorPicker2", "ColorPicker3"};
  const std::optional<QRgb> chosen = photoedit::ui::PickColour(this, QString::fromLatin1(keys[index]), m_colours[index]);
  // A cancelled picker, or the same colour picked again, changes nothing and sends no preview.
  if (!chosen || *chosen == m_colours[index]) return;
  // Rebuilt from its channels, so the stored colour is always opaque.
  m_colours[index] = qRgb(qRed(*chosen), qGreen(*chosen), qBlue(*chosen));
  showColour(index);
  // Only the text colour lives in the document. The outline and shadow colours exist only in
  // values().
  if (index == 0) {
    QTextCharFormat format;
    format.setForeground(QColor(m_colours[0]));
    formatWholeText(format);
  }
  changed();
}

void TextEditWindow::showColour(int index) { m_colour[index]->setIcon(Swatch(m_colours[index])); }

void TextEditWindow::chooseStyle(int style) {
  m_style = style;
  m_styleBox->setText(StyleName(style) + QStringLiteral("  ▾"));
  m_styleBox->setFocus(Qt::PopupFocusReason);
  changed();
}

void TextEditWindow::showSampleText() {
  m_strip->setSample(m_text->toPlainText(), m_family);
}

void TextEditWindow::accept() {
  // A second accept or reject is ignored while the link is still working on the first.
  if (m_closing) return;
  m_closing = true;
  setEnabled(false);
  m_link.commit(values());
}

void TextEditWindow::reject() {
  if (m_closing) return;
  m_closing = true;
  setEnabled(false);
  m_link.cancel();
}

void TextEditWindow::ended(bool committed, bool ok) {
  if (committed && !ok) {
    // The item keeps its previous picture and the user keeps the text.
    m_closing = false;
    setEnabled(true);
    m_text->setFocus();
    return;
  }
  // Set before QDialog closes the window, so closeEvent lets a later close through.
  m_finished = true;
  if (committed) QDialog::accept();
  else QDialog::reject();
}

void TextEditWindow::closeEvent(QCloseEvent* event) {
  if (m_finished) return QDialog::closeEvent(event);
  // A close before the link has finished becomes a cancel. The window stays open until ended()
  // runs.
  event->ignore();
  reject();
}

}  // namespace vtl::wordart::ui
