#pragma once
// frmTextEdit: the text of a text item and how it looks. Two panels, chosen
// with the tab buttons "普通文本" (rich text) and "标题文字" (word art); every
// change is previewed on the page while "预览" is ticked; "确定" or Ctrl+Enter
// commits and closes, Esc or closing the window puts the item back as it was.
#include "wordart/text_item.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QFontComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabBar;
class QTextCharFormat;
class QTextEdit;
class QTimer;
class QToolButton;

namespace vtl::wordart::ui {

class StyleStrip;
class TextItemLink;

class TextEditWindow : public QDialog {
  Q_OBJECT

 public:
  // `link` (owned by the caller) carries the previews, the commit and the
  // cancel; the window starts with the values it loads.
  explicit TextEditWindow(TextItemLink& link, QWidget* parent = nullptr);
  ~TextEditWindow() override;

  // Shows `settings` in the controls, without a preview.
  void showValues(const TextItemSettings& settings);
  // What the controls hold now.
  TextItemSettings values() const;

  // The controls, by their names.
  // Tab 0 "普通文本", tab 1 "标题文字".
  QTabBar* panelTabs() const { return m_tabs; }
  QTextEdit* textBox() const { return m_text; }                // Text1
  QFontComboBox* fontList() const { return m_fontList; }       // cboFontName
  // The slider steps through FontSizeSteps(); the box holds the size.
  QSlider* sizeSlider() const { return m_sizeSlider; }         // SliderFontSize
  QSpinBox* sizeBox() const { return m_sizeBox; }              // LabelFontSize
  QToolButton* boldButton() const { return m_bold; }           // CommandLB 11
  QToolButton* italicButton() const { return m_italic; }       // CommandLB 12
  // By alignment value (kTextAlignLeft ... kTextAlignFit).
  QToolButton* alignButton(int alignment) const { return m_align.value(alignment); }
  QPushButton* textColourButton() const { return m_colour[0]; }     // ColorPicker1
  QPushButton* outlineColourButton() const { return m_colour[1]; }  // ColorPicker2
  QPushButton* shadowColourButton() const { return m_colour[2]; }   // ColorPicker3
  QSlider* widthSlider() const { return m_widthSlider; }       // SliderWidth
  QLabel* widthLabel() const { return m_widthLabel; }          // LabelWidth
  QSlider* opacitySlider() const { return m_opacitySlider; }   // SliderOpacity
  QLabel* opacityLabel() const { return m_opacityLabel; }      // LabelOpacity
  QPushButton* styleBox() const { return m_styleBox; }         // PictureStyle
  StyleStrip* styleStrip() const { return m_strip; }
  QSlider* shadowSlider() const { return m_shadowSlider; }     // SliderShadow
  QLabel* shadowLabel() const { return m_shadowLabel; }        // LabelShadow
  QCheckBox* previewCheck() const { return m_preview; }        // Check1
  QPushButton* okButton() const { return m_ok; }               // Command1

 public slots:
  void accept() override;
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
  void connectControls();
  void showPanel(bool wordArt);
  // Something changed: the page shows it while "预览" is ticked.
  void changed();
  // The format merged into the whole text; the cursor stays, unselected.
  void formatWholeText(const QTextCharFormat& format);
  void alignWholeText();
  void chooseColour(int index);
  void showColour(int index);
  void chooseStyle(int style);
  // The style samples show the text and family in the box.
  void showSampleText();
  void ended(bool committed, bool ok);

  TextItemLink& m_link;
  bool m_wordArt = false;
  // The item's family until the user picks another: a family the machine
  // lacks stays as the item names it.
  QString m_family;
  int m_alignment = kTextAlignFit;
  int m_style = 0;
  QRgb m_colours[3] = {qRgb(0, 0, 0), qRgb(254, 254, 254), qRgb(0, 0, 0)};
  bool m_showing = false;  // controls being filled: no preview
  bool m_closing = false;  // commit or cancel asked for
  bool m_finished = false;  // ...and ended

  QTabBar* m_tabs = nullptr;
  QTextEdit* m_text = nullptr;
  QFontComboBox* m_fontList = nullptr;
  QSlider* m_sizeSlider = nullptr;
  QSpinBox* m_sizeBox = nullptr;
  QToolButton* m_bold = nullptr;
  QToolButton* m_italic = nullptr;
  QList<QToolButton*> m_align;  // by alignment value
  QPushButton* m_colour[3] = {};
  QSlider* m_widthSlider = nullptr;
  QLabel* m_widthLabel = nullptr;
  QSlider* m_opacitySlider = nullptr;
  QLabel* m_opacityLabel = nullptr;
  QPushButton* m_styleBox = nullptr;
  StyleStrip* m_strip = nullptr;
  QTimer* m_sampleDelay = nullptr;  // typing re-renders the samples once it pauses
  QSlider* m_shadowSlider = nullptr;
  QLabel* m_shadowLabel = nullptr;
  QWidget* m_wordArtOnly = nullptr;
  QCheckBox* m_preview = nullptr;
  QPushButton* m_ok = nullptr;
};

}  // namespace vtl::wordart::ui
