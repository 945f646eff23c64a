#pragma once
// What the text editor collects from its controls: everything a preview or
// a commit of the item needs, in the units the item's record keeps.
#include <QColor>
#include <QString>

namespace vtl::wordart::ui {

// The two panels: "普通文本" (rich text) and "标题文字" (word art).
enum class TextPanel { Plain, WordArt };

// Alignment as the record keeps it ("V35").
enum TextAlignment : int { kTextLeft = 0, kTextRight = 1, kTextCentre = 2, kTextFit = 3 };

struct TextEditorValues {
  TextPanel panel = TextPanel::WordArt;
  QString richText;  // the box's text with its formats (HTML)
  QString plainText;
  QString fontFamily = QStringLiteral("Times New Roman");
  int fontSize = 16;
  bool bold = false;
  bool italic = false;
  int alignment = kTextCentre;
  QRgb textColour = qRgb(0, 0, 0);
  QRgb outlineColour = qRgb(254, 254, 254);
  int outlineWidth = 0;  // 0: no outline pen
  int opacity = 255;     // 0..255
  int style = 0;         // word-art style 0..7
  QRgb shadowColour = qRgb(0, 0, 0);
  int shadowWidth = 0;  // 0: no shadow
  bool operator==(const TextEditorValues&) const = default;
};

// The opacity label: value x 100 / 255 with two decimals and "%" ("50.20%").
QString OpacityLabelText(int opacity);

}  // namespace vtl::wordart::ui
