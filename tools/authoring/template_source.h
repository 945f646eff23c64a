#pragma once
// A page template as written by hand (docs/template-sources.md): header keys,
// then [photo], [text], [shape] and [picture] blocks in stacking order.
// Lengths are millimetres from the page's top-left corner.
#include "authoring/source_text.h"

#include <QColor>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace vtl::authoring {

struct RectMm {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

struct Background {
  enum class Kind { Colour, Gradient, Paper, Picture };
  enum class Direction { Vertical, Horizontal, Diagonal, Radial };
  Kind kind = Kind::Colour;
  QColor first = QColor(255, 255, 255);
  QColor second;
  Direction direction = Direction::Vertical;
  int grain = 8;
  int seed = 1;
  QString file;  // absolute path of the picture

  // A plain white page: the editor's own background, nothing to draw.
  bool isPlainWhite() const { return kind == Kind::Colour && first == QColor(255, 255, 255); }
};

struct PhotoBlock {
  int line = 0;
  RectMm rect;
  double borderWidth = 0;
  QColor borderColour = QColor(255, 255, 255);
  double shadowOffset = 0;
  int shadowOpacity = 90;
  QColor placeholder = QColor(226, 226, 226);
};

struct TextBlock {
  enum class Align { Left, Centre, Right };
  int line = 0;
  RectMm rect;
  QString text;  // "\n" already turned into line breaks
  QString font = QStringLiteral("Noto Sans CJK SC");
  double size = 16;  // points
  QColor colour = QColor(60, 60, 60);
  Align align = Align::Left;
  bool bold = false;
  bool italic = false;
};

struct ShapeBlock {
  enum class Shape { Rectangle, Ellipse, Line };
  int line = 0;
  Shape shape = Shape::Rectangle;
  RectMm rect;
  std::optional<QColor> fill;
  double strokeWidth = 0;  // 0: no stroke
  QColor strokeColour;
  int opacity = 255;
};

struct PictureBlock {
  enum class Fit { Contain, Cover, Stretch };
  int line = 0;
  QString file;  // absolute path
  RectMm rect;
  Fit fit = Fit::Contain;
  int opacity = 255;
};

using TemplateBlock = std::variant<PhotoBlock, TextBlock, ShapeBlock, PictureBlock>;

struct TemplateSource {
  QString path;
  QString id;  // the file name without ".tpl"
  QString name;
  int sizeClass = 0;
  int kind = 0;
  int dpi = 127;
  Background background;
  std::vector<TemplateBlock> blocks;

  int photoCount() const;
};

// An identifier of a template or product: ASCII letters, digits, "-" and "_",
// 1 to 64 characters.
bool IsCatalogueId(const QString& id);

// Reads and checks a template source: every key known and well formed, the
// required ones present, the name within 32 code-page bytes, picture files
// present, every photo frame (border and shadow included) and text item
// inside the page's safe area. Nothing, with the first error, otherwise.
std::optional<TemplateSource> ParseTemplateSource(const QString& path, SourceError& error);
// The same for text already in memory; `path` names it in errors and is the
// base of relative picture paths.
std::optional<TemplateSource> ParseTemplateText(const QString& path, const QByteArray& text,
                                                SourceError& error);

// The files a template is made from besides its source (its pictures).
QStringList TemplateInputs(const TemplateSource& source);

}  // namespace vtl::authoring
