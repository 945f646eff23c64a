#pragma once
// The page of each book size class as the program makes albums of it: size in
// millimetres, output pixels at 254 dpi, display scale and canvas size, and
// the parts of the page that the editor's guides mark as trim and fold bands.
#include <QString>

#include <optional>

namespace vtl::authoring {

inline constexpr int kSizeClassCount = 3;
inline constexpr int kOutputRes = 254;  // pixels per inch of the print
inline constexpr int kWorkSize = 500;   // the canvas's shorter side in pixels

struct PageGeometry {
  int sizeClass = 0;
  double widthMm = 0;
  double heightMm = 0;
  int res = kOutputRes;
  int pixelWidth = 0;  // at `res`: RealPixelWidth, RealPixelHeight
  int pixelHeight = 0;
  double displayScale = 1;  // output pixels per canvas pixel
  int canvasWidth = 0;      // AlbumWidth, AlbumHeight
  int canvasHeight = 0;
};

// 0 landscape 301 x 221 mm, 1 square 296 x 296 mm, 2 portrait 221 x 301 mm.
// Nothing for another class.
std::optional<PageGeometry> PageGeometryOf(int sizeClass);

// "landscape", "square", "portrait" -> 0, 1, 2; nothing for another word.
std::optional<int> SizeClassOfWord(const QString& word);

// Where photos and texts may go on a page that can lie on either side of a
// spread: at least `sideMm` from the left and right edges (the fold band,
// one centimetre of the canvas) and `topBottomMm` from the top and bottom
// (to the inner edge of the trim band).
struct SafeMargins {
  double sideMm = 0;
  double topBottomMm = 0;
};
SafeMargins SafeMarginsOf(const PageGeometry& page);

}  // namespace vtl::authoring
