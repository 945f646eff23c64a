#pragma once
// A text item of a page: its settings as the text editor shows them, as its
// frame record keeps them, and its picture. Plain text is rendered from its
// rich text by RTFImage; title text as word art in one of the eight styles.
#include "editor/frame_record.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace vtl::wordart {

// Alignment values of the settings and the record ("V35").
inline constexpr int kTextAlignLeft = 0;
inline constexpr int kTextAlignRight = 1;
inline constexpr int kTextAlignCentre = 2;
inline constexpr int kTextAlignFit = 3;

// The word-art engine's alignment for a settings alignment: the same value,
// but fit (3) is the engine's fit flag (4).
int WordArtAlignment(int alignment);

// The record value that keeps the word-art style (0..7). It is not among
// the values the text editor names; "V34" is an integer nothing else uses,
// and every stored value survives a load and a save.
inline constexpr int kFrameWordArtStyle = 34;

// A Windows colour value: red + 256 x green + 65536 x blue.
inline constexpr quint32 WindowsColour(int r, int g, int b) {
  return quint32(r) | (quint32(g) << 8) | (quint32(b) << 16);
}

struct TextItemSettings {
  bool wordArt = false;     // title text (kind 5) or plain text (kind 2)
  QByteArray rtf;           // the rich text of the text box
  QString fontFamily = QStringLiteral("Times New Roman");
  int fontSize = 16;        // points
  bool bold = false;
  bool italic = false;
  int alignment = kTextAlignFit;  // 0 left, 1 right, 2 centre, 3 fit
  quint32 textColour = WindowsColour(0, 0, 0);
  quint32 outlineColour = WindowsColour(254, 254, 254);
  quint32 shadowColour = WindowsColour(0, 0, 0);
  int outlineWidth = 0;     // pixels; 0 is no outline
  int opacity = 255;        // 0..255, the layer's transparency
  int shadowWidth = 0;      // 0 is no shadow
  int style = 0;            // word-art style 0..7

  // The text alone (paragraphs and line breaks as "\n").
  QString plainText() const;
  bool operator==(const TextItemSettings&) const = default;
};

// The family and size a new text item starts with.
struct TextItemFont {
  QString family;
  int size = 16;
  bool operator==(const TextItemFont&) const = default;
};

// Limits the text editor's controls keep; values outside are brought in.
inline constexpr int kMinTextFontSize = 1;
inline constexpr int kMaxTextFontSize = 500;
inline constexpr int kMaxOutlineWidth = 100;
inline constexpr int kMaxShadowWidth = 100;
// Longest texts rendered: word art is a title, and laying it out between
// guides takes time that grows faster than its length; plain text fills a
// page long before this. Longer texts are refused as too much text.
inline constexpr int kMaxWordArtCharacters = 200;
inline constexpr int kMaxPlainTextCharacters = 5000;
// Settings brought within the limits above (style 0..7, alignment 0..3,
// opacity 0..255, colours 24 bits).
TextItemSettings ClampedSettings(TextItemSettings settings);

// The settings kept in a text item's record; the word-art values of a plain
// text item are read too (what a switch of panel starts from). A plain text
// item keeps its look only in its rich text: its family, size, bold, italic,
// text colour and alignment are those of the text's first character and
// paragraph.
TextItemSettings ReadTextItemSettings(const editor::FrameRecord& record);

// The family a new text item starts with: the first installed of the CJK
// families the system offers (Noto Sans CJK SC, then WenQuanYi Micro Hei and
// Zen Hei), else any family that writes Simplified Chinese, else the
// settings' default.
QString DefaultTextFontFamily();
// Writes "V02" (2 plain text, 5 word art), "V04" (1 when the text is not
// empty), "V20" (empty) and "V22" (the rich text); for word art also "V30"
// to "V33", "V35", "V36", "V38" to "V41", "V48" and the style.
void WriteTextItemSettings(const TextItemSettings& settings, editor::FrameRecord& record);

// Rich text of `text` set in the settings' font, size, bold, italic, text
// colour and alignment as a whole (fit is justified), as the text editor's
// controls set it on the whole text.
QByteArray PlainTextRtf(const QString& text, const TextItemSettings& settings);

struct RenderedTextItem {
  // Premultiplied ARGB; null for an empty text (the content layer empties).
  QImage picture;
  // Not empty when the text could not be rendered.
  QString error;
  // The word art's own status code when its layout or paint failed (its
  // message is StatusMessage(status)); 0 for every other failure.
  int status = 0;
  bool ok() const { return error.isEmpty(); }
};

// The item's picture with font size, outline width and shadow width times
// `scale` (page pixels per canvas pixel for the page, the view's scale for a
// preview). Word art is laid out in a box of the text's size plus 3 x and
// 2 x the font size; the mask of its fill and pen is the picture's alpha; a
// soft shadow (a blur of the mask in the shadow colour, moved down and right
// by the shadow width) lies beneath; the canvas is enlarged by half the font
// size (by twice the shadow width when that is more, so the shadow is never
// cut). The opacity is the layer's: it is not in the picture. Plain text
// comes from RTFImage at `scale`. A text longer than the limits above, or a
// picture larger than a layer may hold, is an error.
RenderedTextItem RenderTextItem(const TextItemSettings& settings, double scale);

}  // namespace vtl::wordart
