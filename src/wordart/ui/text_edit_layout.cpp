// The text editor's controls and their places: the tab buttons, the text
// box, the font row, the word-art row (outline, opacity, style, shadow) and
// the bottom row with "预览" and "确定".
#include "shell/ui/app_style.h"
#include "wordart/ui/font_size_steps.h"
#include "wordart/ui/style_samples.h"
#include "wordart/ui/text_editor_labels.h"
#include "wordart/ui/style_strip.h"
#include "wordart/ui/text_edit_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace vtl::wordart::ui {
namespace {

// Four lines drawn as the alignment lays them out.
QIcon AlignmentIcon(int alignment) {
  // The icon is drawn at 1x and 2x so it stays sharp on high-density screens; coordinates are in
  // 18 logical pixels.
  QIcon icon;
  for (const qreal ratio : {1.0, 2.0}) {
    QPixmap pixmap(QSize(18, 18) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.6, Qt::SolidLine, Qt::RoundCap));
    const int widths[4] = {14, 9, 14, 11};
    for (int line = 0; line < 4; ++line) {
      const int w = alignment == kTextAlignFit ? 14 : widths[line];
      qreal left = 2;
      if (alignment == kTextAlignRight) left = 16 - w;
      else if (alignment == kTextAlignCentre) left = 9 - w / 2.0;
      // Rows sit at y 3.5, 7.2, 10.9 and 14.6.
      const qreal y = 3.5 + line * 3.7;
      p.drawLine(QPointF(left, y), QPointF(left + w, y));
    }
    icon.addPixmap(pixmap);
  }
  return icon;
}

// A checkable tool button that also takes focus by Tab, at least 28 × 28.
QToolButton* NewToggle(const QString& name, const QString& tip, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setToolTip(tip);
  button->setCheckable(true);
  button->setFocusPolicy(Qt::StrongFocus);
  button->setMinimumSize(28, 28);
  return button;
}

// A horizontal slider with its range and start value, at least 110 pixels wide.
QSlider* NewSlider(const QString& name, int minimum, int maximum, int value, QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setObjectName(name);
  slider->setRange(minimum, maximum);
  slider->setValue(value);
  slider->setMinimumWidth(110);
  return slider;
}

QLabel* NewValueLabel(const QString& name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  // Room for "100.00%" so the row does not jump while the slider moves.
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("100.00%")) + 4);
  return label;
}

// A caption tied to its control with setBuddy.
QLabel* NewCaption(const char* text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

// Builds the window's controls into their members and lays them out; the tab chain at the end
// needs every control already created.
void TextEditWindow::buildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 12);
  layout->setSpacing(8);

  // The two tab buttons.
  m_tabs = new QTabBar(this);
  m_tabs->setObjectName(QStringLiteral("PanelTabs"));
  m_tabs->addTab(QStringLiteral("普通文本"));
  m_tabs->addTab(QStringLiteral("标题文字"));
  m_tabs->setDrawBase(false);
  m_tabs->setExpanding(false);
  m_tabs->setFocusPolicy(Qt::StrongFocus);
  layout->addWidget(m_tabs, 0, Qt::AlignLeft);

  m_text = new QTextEdit(this);
  m_text->setObjectName(QStringLiteral("Text1"));
  m_text->setAcceptRichText(false);  // pasted text takes the item's formats
  // Tab moves to the next control instead of typing a tab character.
  m_text->setTabChangesFocus(true);
  m_text->setMinimumSize(420, 120);
  layout->addWidget(m_text, 1);

  // Font, size, bold, italic, alignment, text colour.
  auto* fontRow = new QGridLayout;
  fontRow->setHorizontalSpacing(8);
  m_fontList = new QFontComboBox(this);
  m_fontList->setObjectName(QStringLiteral("cboFontName"));
  m_fontList->setMinimumWidth(170);
  // The slider moves over step indices, not sizes. The 30 steps give 0 to 29, and
  // FontSizeStepOf(16) starts it at index 6, matching the box's 16.
  const int steps = int(FontSizeSteps().size());
  m_sizeSlider =
      NewSlider(QStringLiteral("SliderFontSize"), 0, steps - 1, FontSizeStepOf(16), this);
  m_sizeSlider->setSingleStep(1);
  m_sizeSlider->setPageStep(4);
  // Room for the hand on every step.
  m_sizeSlider->setMinimumWidth(6 * (steps - 1));
  m_sizeBox = new QSpinBox(this);
  m_sizeBox->setObjectName(QStringLiteral("LabelFontSize"));
  // The box takes any size in its range, including sizes between the slider's steps.
  m_sizeBox->setRange(kMinTextFontSize, kMaxTextFontSize);
  m_sizeBox->setValue(16);
  m_sizeBox->setAccessibleName(QStringLiteral("文字大小"));
  fontRow->addWidget(NewCaption("字体", m_fontList, this), 0, 0);
  fontRow->addWidget(m_fontList, 0, 1);
  fontRow->addWidget(NewCaption("文字大小", m_sizeBox, this), 0, 2);
  fontRow->addWidget(m_sizeSlider, 0, 3);
  fontRow->addWidget(m_sizeBox, 0, 4);
  // Only the slider column widens with the window.
  fontRow->setColumnStretch(3, 1);

  auto* toggles = new QHBoxLayout;
  toggles->setSpacing(4);
  m_bold = NewToggle(QStringLiteral("CommandLB11"), QStringLiteral("粗体 (Ctrl+B)"), this);
  m_bold->setText(QStringLiteral("B"));
  QFont boldFont = m_bold->font();
  boldFont.setBold(true);
  m_bold->setFont(boldFont);
  m_italic = NewToggle(QStringLiteral("CommandLB12"), QStringLiteral("斜体 (Ctrl+I)"), this);
  m_italic->setText(QStringLiteral("I"));
  QFont italicFont = m_italic->font();
  italicFont.setItalic(true);
  m_italic->setFont(italicFont);
  toggles->addWidget(m_bold);
  toggles->addWidget(m_italic);
  toggles->addSpacing(10);
  // CommandLB 14 to 17: left, centre, right, fit; kept by their record value.
  const struct {
    int alignment;
    int index;
    const char* tip;
  } aligns[] = {{kTextAlignLeft, 14, "左对齐"}, {kTextAlignCentre, 15, "居中"}, {kTextAlignRight, 16, "右对齐"},
                {kTextAlignFit, 17, "适合宽度"}};
  // The list is indexed by the alignment value, so each of the four values must lie in 0..3.
  m_align = QList<QToolButton*>(4, nullptr);
  auto* alignGroup = new QButtonGroup(this);
  for (const auto& a : aligns) {
    QToolButton* button = NewToggle(QStringLiteral("CommandLB%1").arg(a.index), QString::fromUtf8(a.tip), this);
    button->setIcon(AlignmentIcon(a.alignment));
    // The group id is the alignment value itself, so a checked id reads directly as an alignment.
    alignGroup->addButton(button, a.alignment);
    toggles->addWidget(button);
    m_align[a.alignment] = button;
  }
  // Exclusive: checking one alignment unchecks the others.
  alignGroup->setExclusive(true);
  toggles->addSpacing(10);
  const char* colourCaptions[3] = {"文字", "描边", "阴影"};
  for (int i = 0; i < 3; ++i) {
    m_colour[i] = new QPushButton(QString::fromUtf8(colourCaptions[i]), this);
    m_colour[i]->setObjectName(QStringLiteral("ColorPicker%1").arg(i + 1));
    // Not auto-default, so Enter in the dialog does not press a colour button.
    m_colour[i]->setAutoDefault(false);
  }
  // Only the text colour sits in this row; the outline and shadow colours join the word-art row.
  toggles->addWidget(m_colour[0]);
  toggles->addStretch();
  // The toggle row spans all five columns under the font row.
  fontRow->addLayout(toggles, 1, 0, 1, 5);
  layout->addLayout(fontRow);

  // The word art's own controls.
  m_wordArtOnly = new QWidget(this);
  auto* art = new QGridLayout(m_wordArtOnly);
  art->setContentsMargins(0, 0, 0, 0);
  art->setHorizontalSpacing(8);
  // Outline width runs 0 to 20 and shadow width 0 to 30, both starting at 0; opacity runs 0 to
  // 255, starts opaque and its label reads 100%.
  m_widthSlider = NewSlider(QStringLiteral("SliderWidth"), 0, 20, 0, m_wordArtOnly);
  m_widthLabel = NewValueLabel(QStringLiteral("LabelWidth"), QStringLiteral("0"), m_wordArtOnly);
  m_opacitySlider = NewSlider(QStringLiteral("SliderOpacity"), 0, 255, 255, m_wordArtOnly);
  m_opacityLabel = NewValueLabel(QStringLiteral("LabelOpacity"), QStringLiteral("100%"), m_wordArtOnly);
  m_shadowSlider = NewSlider(QStringLiteral("SliderShadow"), 0, 30, 0, m_wordArtOnly);
  m_shadowLabel = NewValueLabel(QStringLiteral("LabelShadow"), QStringLiteral("0"), m_wordArtOnly);
  m_styleBox = new QPushButton(StyleName(0), m_wordArtOnly);
  m_styleBox->setObjectName(QStringLiteral("PictureStyle"));
  m_styleBox->setAutoDefault(false);
  // Wide enough for style 0's name plus 48 pixels.
  m_styleBox->setMinimumWidth(m_styleBox->fontMetrics().horizontalAdvance(StyleName(0)) + 48);
  m_styleBox->setToolTip(QStringLiteral("样式"));
  // Reparented into the word-art row, so hiding that row hides these two buttons with it.
  m_colour[1]->setParent(m_wordArtOnly);
  m_colour[2]->setParent(m_wordArtOnly);

  art->addWidget(m_colour[1], 0, 0);
  art->addWidget(NewCaption("描边宽度", m_widthSlider, m_wordArtOnly), 0, 1);
  art->addWidget(m_widthSlider, 0, 2);
  art->addWidget(m_widthLabel, 0, 3);
  art->addWidget(NewCaption("不透明度", m_opacitySlider, m_wordArtOnly), 0, 4);
  art->addWidget(m_opacitySlider, 0, 5);
  art->addWidget(m_opacityLabel, 0, 6);
  art->addWidget(m_colour[2], 1, 0);
  art->addWidget(NewCaption("阴影宽度", m_shadowSlider, m_wordArtOnly), 1, 1);
  art->addWidget(m_shadowSlider, 1, 2);
  art->addWidget(m_shadowLabel, 1, 3);
  art->addWidget(NewCaption("样式", m_styleBox, m_wordArtOnly), 1, 4);
  // The style box spans the opacity slider and label columns.
  art->addWidget(m_styleBox, 1, 5, 1, 2, Qt::AlignLeft);
  // The columns of the width, shadow and opacity sliders take the spare room.
  art->setColumnStretch(2, 1);
  art->setColumnStretch(5, 1);
  layout->addWidget(m_wordArtOnly);

  // The style popup, created hidden with this window as parent.
  m_strip = new StyleStrip(this);
  m_sampleDelay = new QTimer(this);
  // Single-shot at 400 ms; starting it again before it fires pushes the timeout back.
  m_sampleDelay->setSingleShot(true);
  m_sampleDelay->setInterval(400);

  auto* bottom = new QHBoxLayout;
  m_preview = new QCheckBox(QStringLiteral("预览"), this);
  m_preview->setObjectName(QStringLiteral("Check1"));
  // Preview starts on.
  m_preview->setChecked(true);
  m_ok = shell::ui::NewWindowButton("确定", "Command1", this);
  m_ok->setToolTip(QStringLiteral("Ctrl+Enter"));
  bottom->addWidget(m_preview);
  bottom->addStretch();
  bottom->addWidget(m_ok);
  layout->addLayout(bottom);

  // The keyboard goes through the controls in the order they are shown.
  QWidget* order[] = {m_tabs, m_text, m_fontList, m_sizeSlider, m_sizeBox, m_bold, m_italic,
                      m_align[kTextAlignLeft], m_align[kTextAlignCentre], m_align[kTextAlignRight], m_align[kTextAlignFit],
                      m_colour[0], m_colour[1], m_widthSlider, m_opacitySlider, m_colour[2],
                      m_shadowSlider, m_styleBox, m_preview, m_ok};
  // Each pair links one control to the next, so the list order is the Tab order; 20 controls make
  // 19 links.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

}  // namespace vtl::wordart::ui
