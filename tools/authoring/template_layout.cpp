/*
 * Turns a parsed template into a layered image. LayOutTemplate sizes a blank page from the size
 * class and the template's dpi. It adds a full-page decoration for any background other than plain
 * white, then hands each block, in source order, to the matching Builder::add overload. Each
 * overload draws its pictures and appends one three-layer frame with its record through addFrame,
 * so frames stack in block order. The first block that fails ends the layout with that block's
 * error and no image.
 */
#include "authoring/template_layout.h"

#include "authoring/page_drawing.h"
#include "authoring/page_geometry.h"
#include "editor/frames.h"
#include "platform/rounding.h"

#include <QFontDatabase>

namespace vtl::authoring {
namespace {

// Packs the colour with red in the low byte and blue in the high one: pure red gives 255, pure
// blue 16711680, and (60, 60, 60) gives 3947580.
int WindowsColour(QColor c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }

QString RtfEscaped(const QString& text) {
  QString out;
  for (const QChar ch : text) {
    const ushort u = ch.unicode();
    if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}')) {
      out += QLatin1Char('\\');
      out += ch;
    } else if (ch == QLatin1Char('\n')) {
      out += QLatin1String("\\par ");
    } else if (u < 0x80) {
      out += ch;
    } else {
      // \uN takes a signed 16-bit number; "?" stands in for readers without Unicode.
      out += QStringLiteral("\\u%1?").arg(static_cast<short>(u));
    }
  }
  return out;
}

// Collects the frames of one layout. templatePx places layers on the page grid, while printPx sets
// the resolution at which sample text and shapes are drawn. Both start at 1 and are set by
// LayOutTemplate before any block is added.
struct Builder {
  canvas::LayeredImage image;
  double templatePx = 1;
  double printPx = 1;

  // Appends a frame: lowest, content, top layer; the record on the content.
  int addFrame(canvas::Layer lowest, canvas::Layer content, canvas::Layer top,
               const editor::FrameRecord& record) {
    image.addLayer(std::move(lowest));
    image.addLayer(std::move(content));
    image.addLayer(std::move(top));
    // The number is read back from the image after the three layers are in, and the record is
    // written under it, so the layers must be appended before the record.
    const int n = editor::FrameCount(image);
    editor::WriteFrame(image, n, record);
    return n;
  }

  static canvas::Layer layerAt(QRect rect, const QImage& picture = {}, int transparency = 255) {
    canvas::Layer layer;
    layer.left = rect.left();
    layer.top = rect.top();
    layer.width = rect.width();
    layer.height = rect.height();
    layer.picture = picture;
    layer.transparency = transparency;
    return layer;
  }

  // The content layer sits at the decoration's top-left corner with no size, while the top layer
  // repeats the decoration's rectangle.
  void addDecoration(QRect rect, const QImage& picture, int transparency) {
    editor::FrameRecord record;
    record.setNumber(editor::kFrameKind, kFrameKindDecoration);
    record.setNumber(editor::kFrameHasPhoto, 1);
    record.setText(editor::kFramePhotoRef, QString());
    record.setNumber(editor::kFrameSide, 0);
    addFrame(layerAt(rect, picture, transparency), layerAt(QRect(rect.topLeft(), QSize(0, 0))),
             layerAt(rect), record);
  }

  void add(const PhotoBlock& photo, SourceProblems&) {
    // extent starts as the photo's box and is passed by reference to DrawPhotoSurround. The lowest
    // layer takes whatever rectangle is left there, while the content and top layers keep the box.
    const QRect box = ToPixels(photo.rect, templatePx);
    QRect extent = box;
    const QImage surround = DrawPhotoSurround(photo, templatePx, extent);
    editor::FrameRecord record;
    record.setNumber(editor::kFrameKind, editor::kFrameKindPhoto);
    record.setNumber(editor::kFrameCoversBox, 1);
    record.setNumber(editor::kFrameHasPhoto, 0);
    record.setText(editor::kFramePhotoRef, QString());
    record.setNumber(editor::kFrameSide, 0);
    addFrame(layerAt(extent, surround), layerAt(box, DrawPlaceholder(photo.placeholder, box.size())),
             layerAt(box), record);
  }

  void add(const TextBlock& text, SourceProblems& problems) {
    // A missing font fails the layout before anything is added for this block.
    if (!QFontDatabase::hasFamily(text.font)) {
      problems.fail(text.line, QStringLiteral("font \"%1\" is not installed").arg(text.font));
      return;
    }
    const QRect rect = ToPixels(text.rect, templatePx);
    // The sample is drawn at print resolution and sized in print pixels, while the layer rectangle
    // stays in template pixels; at dpi 127 a 40 mm wide text spans 200 layer pixels.
    const QImage picture = DrawSampleText(text, printPx, ToPixels(text.rect, printPx).size());
    editor::FrameRecord record;
    record.setNumber(editor::kFrameKind, editor::kFrameKindText);
    record.setNumber(editor::kFrameHasPhoto, 1);
    record.setText(editor::kFramePhotoRef, QString());
    record.setText(editor::kFrameText2, RichTextOf(text));
    record.setNumber(editor::kFrameSide, 0);
    record.setText(editor::kFrameFontName, text.font);
    record.setNumber(31, platform::roundHalfEven(text.size));
    // Bold and italic are written as -1 when set and 0 otherwise.
    record.setNumber(32, text.bold ? -1 : 0);
    record.setNumber(33, text.italic ? -1 : 0);
    // Left gives 0, right 1 and centre 2.
    record.setNumber(35, text.align == TextBlock::Align::Left ? 0 : text.align == TextBlock::Align::Right ? 1 : 2);
    record.setNumber(36, WindowsColour(text.colour));
    record.setNumber(40, 255);
    // The text may be moved anywhere on its page: the top layer is the page.
    addFrame(layerAt(rect), layerAt(rect, picture), layerAt(QRect(0, 0, image.width(), image.height())),
             record);
  }

  void add(const ShapeBlock& shape, SourceProblems&) {
    // The extent is placed in template pixels, but the shape picture is drawn in print pixels.
    addDecoration(ToPixels(ShapeExtent(shape), templatePx), DrawShape(shape, printPx), shape.opacity);
  }

  void add(const PictureBlock& block, SourceProblems& problems) {
    QRect extent;
    // DrawDecorationPicture fills extent; a null picture is taken to mean the file could not be
    // read.
    const QImage picture = DrawDecorationPicture(block, templatePx, extent);
    if (picture.isNull()) {
      problems.fail(block.line, QStringLiteral("picture \"%1\" cannot be read").arg(block.file));
      return;
    }
    addDecoration(extent, picture, block.opacity);
  }
};

}  // namespace

// With the default dpi of 127 this is exactly 5 pixels per millimetre.
double TemplatePxPerMm(const TemplateSource& source) { return source.dpi / 25.4; }
double PrintPxPerMm() { return kOutputRes / 25.4; }

QString RichTextOf(const TextBlock& text) {
  // RTF font sizes are in half points, so a 16 point text gives \fs32.
  const int halfPoints = platform::roundHalfEven(text.size * 2);
  const char* align = text.align == TextBlock::Align::Centre ? "\\qc"
                      : text.align == TextBlock::Align::Right ? "\\qr"
                                                              : "\\ql";
  // The leading semicolon leaves colour table entry 0 empty, so \cf1 selects the text colour. The
  // bold and italic controls are added only when set, just before the escaped text.
  return QStringLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 %1;}}"
                        "{\\colortbl ;\\red%2\\green%3\\blue%4;}\\pard%5\\cf1\\f0\\fs%6%7%8 %9\\par}")
      .arg(RtfEscaped(text.font))
      .arg(text.colour.red()).arg(text.colour.green()).arg(text.colour.blue())
      .arg(QLatin1String(align))
      .arg(halfPoints)
      .arg(text.bold ? QStringLiteral("\\b") : QString(), text.italic ? QStringLiteral("\\i") : QString(),
           RtfEscaped(text.text));
}

std::optional<canvas::LayeredImage> LayOutTemplate(const TemplateSource& source, SourceError& error) {
  SourceProblems problems(source.path);
  const std::optional<PageGeometry> page = PageGeometryOf(source.sizeClass);
  if (!page) {
    error = {source.path, 0, QStringLiteral("unknown size class %1").arg(source.sizeClass)};
    return std::nullopt;
  }
  // The page is the size class's millimetre size times templatePx, rounded; at dpi 127 a 200 mm
  // edge becomes 1000 pixels.
  Builder b;
  b.templatePx = TemplatePxPerMm(source);
  b.printPx = PrintPxPerMm();
  const QSize size(platform::roundHalfEven(page->widthMm * b.templatePx),
                   platform::roundHalfEven(page->heightMm * b.templatePx));
  b.image.newBlankImage(size.width(), size.height());
  const Background& background = source.background;
  // A colour background also sets the image's own background colour. Only a background that is not
  // plain white is drawn, as the first frame, covering the whole page with transparency 255.
  if (background.kind == Background::Kind::Colour) b.image.setBackgroundColor(background.first);
  if (!background.isPlainWhite()) {
    const QImage picture = DrawBackground(background, size);
    if (picture.isNull()) {
      error = {source.path, 0, QStringLiteral("background picture \"%1\" cannot be read").arg(background.file)};
      return std::nullopt;
    }
    b.addDecoration(QRect(QPoint(0, 0), size), picture, 255);
  }
  // Blocks are laid out in source order, which is their stacking order; the check after each one
  // stops at the first failing block.
  for (const TemplateBlock& block : source.blocks) {
    std::visit([&](const auto& item) { b.add(item, problems); }, block);
    if (problems.failed()) {
      error = problems.error();
      return std::nullopt;
    }
  }
  return b.image;
}

}  // namespace vtl::authoring
