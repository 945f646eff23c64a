/*
 * Moves a text item's settings between its frame record and TextItemSettings, builds rich text
 * that gives the whole text one look, and renders the item. Every public entry point except
 * WordArtAlignment and DefaultTextFontFamily passes the settings through ClampedSettings, so
 * rendering and writing never see values out of range. Rendering takes one of two paths. Plain
 * text goes through RTFImage. Title text is laid out by cWordArt in the chosen style, painted
 * once, and given a blurred shadow made from its own alpha.
 */
#include "wordart/text_item.h"

#include "canvas/layered_image.h"
#include "platform/code_page.h"
#include "platform/rounding.h"
#include "wordart/plain_text_look.h"
#include "wordart/gdi_brush.h"
#include "wordart/rtf_image.h"
#include "wordart/rtf_reader.h"
#include "wordart/rtf_writer.h"
#include "wordart/soft_shadow.h"
#include "wordart/text_layout.h"
#include "wordart/word_art.h"
#include "wordart/word_art_sample.h"
#include "wordart/wordart_messages.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace vtl::wordart {

using editor::FrameRecord;

namespace {

// Record values of the word-art settings.
enum : int {
  kValueHasText = 4,
  kValueReference = 20,
  kValueRichText = 22,
  kValueFontFamily = 30,
  kValueFontSize = 31,
  kValueBold = 32,
  kValueItalic = 33,
  kValueAlignment = 35,
  kValueTextColour = 36,
  kValueOutlineColour = 38,
  kValueOutlineWidth = 39,
  kValueOpacity = 40,
  kValueShadowWidth = 41,
  kValueShadowColour = 48,
};

// Masks a colour to its 24 RGB bits and drops any higher byte: 0x01FF0000 becomes 0xFF0000.
constexpr quint32 kColourBits = 0xFFFFFF;

// The record keeps rich text as text; rich text is bytes in the code page.
QString richTextAsRecordText(const QByteArray& rtf) { return platform::fromCodePage(rtf); }
QByteArray richTextOfRecordText(const QString& text) { return platform::toCodePage(text); }

// A text made only of blanks counts as empty, for V04 as for rendering.
bool hasText(const TextItemSettings& s) { return !s.plainText().trimmed().isEmpty(); }

void setUpWordArt(cWordArt& art, const TextItemSettings& s, const QString& text, double fontSize,
                  double outlineWidth) {
  art.SetFont(WAFont{s.fontFamily, float(fontSize), s.bold, s.italic});
  QString caption = text;
  // The word-art caption uses CR LF between lines.
  caption.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  art.SetCaption(caption);
  art.SetLineSpacing(platform::roundHalfEven(fontSize / 2));
  art.SetCharacterSpacing(1);
  art.SetAlignment(WordArtAlignment(s.alignment));
  // "Fill" under "Emboss": the pen outlines the filled text.
  art.Brush(QStringLiteral("Fill"))->SetSolidFillAttributes(s.textColour, 100);
  const WABrushPtr emboss = art.Brush(QStringLiteral("Emboss"));
  emboss->RemoveFill();
  // An outline width of 0 removes the pen, so only the fill is drawn.
  if (outlineWidth > 0) emboss->SetOutlineAttributes(s.outlineColour, 100, outlineWidth);
  else emboss->RemoveOutline();
}

RenderedTextItem failed(const QString& why) { return RenderedTextItem{QImage(), why}; }
RenderedTextItem failedWithStatus(int status) { return RenderedTextItem{QImage(), StatusMessage(status), status}; }

RenderedTextItem renderPlainText(const TextItemSettings& s, double scale) {
  RTFImage renderer;
  renderer.TextRTF = s.rtf;
  // RTFImage draws the item's own rich text; a false result from Rtf2Image is reported as too
  // large.
  if (!renderer.Rtf2Image(scale)) return failed(QStringLiteral("the text is too large to draw"));
  RenderedTextItem result{renderer.CombinedPicture(), QString()};
  renderer.Clear();
  return result;
}

RenderedTextItem renderWordArt(const TextItemSettings& s, const QString& text, double scale) {
  const double fontSize = s.fontSize * scale;
  const double outlineWidth = s.outlineWidth * scale;
  cWordArt art;
  setUpWordArt(art, s, text, fontSize, outlineWidth);
  const auto box = BuildStyleBox(art, s.style);
  // No style box means the layout produced no outlines; that status is returned together with its
  // message.
  if (!box) return failedWithStatus(kLayoutNoOutlines);
  const int half = platform::roundHalfEven(fontSize / 2);
  const int shadow = platform::roundHalfEven(s.shadowWidth * scale);
  // Room for the shadow moved by its width and blurred by as much.
  const int extra = std::max(half, shadow > 0 ? 2 * shadow : 0);
  const QSize canvasSize(box->width() + extra, box->height() + extra);
  if (!canvas::isAllowedPictureSize(canvasSize.width(), canvasSize.height())) {
    return failed(QStringLiteral("the text is too large to draw"));
  }

  // The text painted on nothing. Its alpha is the mask a second paint with
  // a white fill and a white pen would give: both layers are opaque, so
  // their coverage is the alpha. One paint instead of two.
  QImage painted(*box, QImage::Format_ARGB32_Premultiplied);
  painted.fill(Qt::transparent);
  {
    QPainter painter(&painted);
    const int status = art.Render(&painter, 0, 0);
    // The painter is scoped to this block so that it has finished with painted before painted is
    // read below. A failed render returns the word art's own status.
    if (status != kRenderDone) return failedWithStatus(status);
  }
  QImage out(canvasSize, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  if (shadow > 0) {
    QImage mask(canvasSize, QImage::Format_Grayscale8);
    mask.fill(0);
    const QImage alpha = painted.convertToFormat(QImage::Format_Alpha8);
    for (int y = 0; y < alpha.height(); ++y) {
      // The mask is the text's alpha moved down and right by the shadow width; rows and columns
      // that would leave the canvas are dropped.
      const int row = y + shadow;
      if (row >= mask.height()) break;
      const uchar* from = alpha.constScanLine(y);
      uchar* to = mask.scanLine(row) + shadow;
      std::copy(from, from + std::min(alpha.width(), mask.width() - shadow), to);
    }
    // The shadow, blurred by the same width, is drawn first, so the text lies on top of it.
    painter.drawImage(0, 0, ShadowOfMask(mask, shadow, ColorNumberToArgb(s.shadowColour, 100)));
  }
  painter.drawImage(0, 0, painted);
  painter.end();
  return RenderedTextItem{out, QString()};
}

}  // namespace

// Only fit differs: settings value 3 becomes kAlignFit, and values 0 to 2 pass unchanged.
int WordArtAlignment(int alignment) { return alignment == kTextAlignFit ? kAlignFit : alignment; }

QString TextItemSettings::plainText() const { return RtfPlainText(rtf); }

TextItemSettings ClampedSettings(TextItemSettings s) {
  // Out-of-range values are brought in, not refused: a size of 0 becomes 1, and 600 becomes 500.
  s.fontSize = std::clamp(s.fontSize, kMinTextFontSize, kMaxTextFontSize);
  s.outlineWidth = std::clamp(s.outlineWidth, 0, kMaxOutlineWidth);
  s.shadowWidth = std::clamp(s.shadowWidth, 0, kMaxShadowWidth);
  s.opacity = std::clamp(s.opacity, 0, 255);
  if (s.style < 0 || s.style > 7) s.style = 0;
  // An unknown alignment becomes fit, the settings' default.
  if (s.alignment < kTextAlignLeft || s.alignment > kTextAlignFit) s.alignment = kTextAlignFit;
  s.textColour &= kColourBits;
  s.outlineColour &= kColourBits;
  s.shadowColour &= kColourBits;
  // A blank family falls back to the struct's default family.
  if (s.fontFamily.trimmed().isEmpty()) s.fontFamily = TextItemSettings().fontFamily;
  return s;
}

TextItemSettings ReadTextItemSettings(const FrameRecord& r) {
  TextItemSettings s;
  // Any kind other than word art reads as plain text.
  s.wordArt = r.kind() == editor::kFrameKindWordArt;
  s.rtf = richTextOfRecordText(r.text(kValueRichText));
  // A record that never held rich text reads "0" there.
  if (s.rtf == "0") s.rtf.clear();
  s.fontFamily = r.text(kValueFontFamily);
  s.fontSize = r.number(kValueFontSize);
  s.bold = r.number(kValueBold) != 0;
  s.italic = r.number(kValueItalic) != 0;
  s.alignment = r.number(kValueAlignment);
  s.textColour = quint32(r.number(kValueTextColour));
  s.outlineColour = quint32(r.number(kValueOutlineColour));
  s.outlineWidth = r.number(kValueOutlineWidth);
  s.opacity = r.number(kValueOpacity);
  s.shadowWidth = r.number(kValueShadowWidth);
  s.shadowColour = quint32(r.number(kValueShadowColour));
  s.style = r.number(kFrameWordArtStyle);
  // A plain text item's look is taken from its rich text, overwriting what the word-art values
  // gave.
  if (!s.wordArt && !s.rtf.isEmpty()) ReadPlainTextLook(s.rtf, s);
  // Stored values are read raw and only then clamped, so a damaged record still yields usable
  // settings.
  return ClampedSettings(s);
}

void WriteTextItemSettings(const TextItemSettings& settings, FrameRecord& r) {
  // Settings are clamped before writing, so the record holds only values within the limits.
  const TextItemSettings s = ClampedSettings(settings);
  r.setNumber(editor::kFrameKind, s.wordArt ? editor::kFrameKindWordArt : editor::kFrameKindText);
  r.setNumber(kValueHasText, hasText(s) ? 1 : 0);
  r.setText(kValueReference, QString());
  r.setText(kValueRichText, richTextAsRecordText(s.rtf));
  // A plain text item writes only kind, V04, V20 and V22; its word-art values stay as the record
  // had them.
  if (!s.wordArt) return;
  r.setText(kValueFontFamily, s.fontFamily);
  r.setNumber(kValueFontSize, s.fontSize);
  // True is written as -1; reading accepts any non-zero value.
  r.setNumber(kValueBold, s.bold ? -1 : 0);
  r.setNumber(kValueItalic, s.italic ? -1 : 0);
  r.setNumber(kValueAlignment, s.alignment);
  r.setNumber(kValueTextColour, int(s.textColour));
  r.setNumber(kValueOutlineColour, int(s.outlineColour));
  r.setNumber(kValueOutlineWidth, s.outlineWidth);
  r.setNumber(kValueOpacity, s.opacity);
  r.setNumber(kValueShadowWidth, s.shadowWidth);
  r.setNumber(kValueShadowColour, int(s.shadowColour));
  r.setNumber(kFrameWordArtStyle, s.style);
}

QString DefaultTextFontFamily() {
  static const char* const preferred[] = {"Noto Sans CJK SC", "WenQuanYi Micro Hei",
                                          "WenQuanYi Zen Hei"};
  for (const char* family : preferred) {
    if (QFontDatabase::hasFamily(QString::fromLatin1(family))) return QString::fromLatin1(family);
  }
  const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
  // Without any preferred family, the first Simplified Chinese family in QFontDatabase's list is
  // taken.
  if (!chinese.isEmpty()) return chinese.first();
  return TextItemSettings().fontFamily;
}

QByteArray PlainTextRtf(const QString& text, const TextItemSettings& settings) {
  const TextItemSettings s = ClampedSettings(settings);
  QTextDocument document;
  QTextCursor cursor(&document);
  QTextCharFormat format;
  format.setFontFamilies({s.fontFamily});
  format.setFontPointSize(s.fontSize);
  format.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(s.italic);
  format.setForeground(QColor::fromRgb(ColorNumberToArgb(s.textColour, 100)));
  QTextBlockFormat block;
  switch (s.alignment) {
    case kTextAlignRight: block.setAlignment(Qt::AlignRight); break;
    case kTextAlignCentre: block.setAlignment(Qt::AlignHCenter); break;
    // Fit is written as justified, which WriteRtf turns into \qj.
    case kTextAlignFit: block.setAlignment(Qt::AlignJustify); break;
    default: block.setAlignment(Qt::AlignLeft); break;
  }
  QString normalised = text;
  // CR LF and LF both end a paragraph, and each piece becomes its own block.
  normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  const QStringList paragraphs = normalised.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < paragraphs.size(); ++i) {
    if (i > 0) cursor.insertBlock();
    cursor.setBlockFormat(block);
    // The block's char format is set too, so an empty paragraph keeps the size that WriteRtf
    // writes for it.
    cursor.setBlockCharFormat(format);
    cursor.insertText(paragraphs[i], format);
  }
  return WriteRtf(document);
}

RenderedTextItem RenderTextItem(const TextItemSettings& settings, double scale) {
  // The negated test also refuses NaN, which compares false against 0.
  if (!(scale > 0) || !std::isfinite(scale)) return failed(QStringLiteral("no scale to draw at"));
  const TextItemSettings s = ClampedSettings(settings);
  const QString text = s.plainText();
  // An empty or blank text gives an ok result with a null picture.
  if (text.trimmed().isEmpty()) return RenderedTextItem{};
  // The length is counted in UTF-16 units of the plain text.
  if (text.size() > (s.wordArt ? kMaxWordArtCharacters : kMaxPlainTextCharacters)) {
    return failed(QStringLiteral("too much text"));
  }
  return s.wordArt ? renderWordArt(s, text, scale) : renderPlainText(s, scale);
}

}  // namespace vtl::wordart
