#pragma once
// The open album as the editor works on it: the record, its folder, the spread
// on the canvas and the editor's selection and options. One instance lives as
// long as the program (or a `vtl` command); the windows only show it. Every
// operation of the editor takes it by reference; it is touched on one thread.
#include "album/album_record.h"
#include "canvas/layered_image.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>
#include <vector>

namespace vtl::editor {

struct FillJournal;  // auto_fill.h

// Tool-panel options read when photos are placed.
struct EditorOptions {
  bool autoColour = false;      // "自动优化色彩": new frames get colour optimisation
  bool autoSkin = false;        // "自动优化肤色": new frames get skin-tone optimisation
  bool hideUsedPhotos = false;  // "隐藏已经使用的照片"
};

// One photo of the album's photo pool.
struct PoolPhoto {
  QString path;      // full native path in the album's image folder
  QString caption;   // the display name (the file name without its digest)
  QString dateText;  // the photo's date, as the import read it
  QImage thumbnail;
  bool used = false;      // placed on some spread (renewed by the pool's refresh)
  bool selected = false;  // selected in the visible list
};

// The photo pool: every photo of the album in store order, and the part the
// visible list shows (all, or only the unused ones).
struct PhotoPool {
  std::vector<PoolPhoto> store;
  std::vector<int> visible;  // indices into store, in list order
};

// One thumbnail of the page strip.
struct StripItem {
  QByteArray preview;  // the spread's JPEG preview, as stored in its page file
};

// The album as a document: what its files hold, and the spread being edited.
struct AlbumDocument {
  album::AlbumRecord record;  // record.Name is the open album's name; "" when none is open
  QString albumFolder;        // the album's folder, native form, no trailing separator
  canvas::LayeredImage canvas;        // the spread being edited, two pages wide
  // The open spread's page file could not be read: the canvas is the blank
  // spread shown in its place, until the canvas is saved to that page file.
  bool currentPageUnreadable = false;
  canvas::LayeredImage photoHolding;  // photos kept from frames a template replaced

  bool isOpen() const { return !record.Name.isEmpty(); }
  // One page in canvas pixels; the spread is two pages wide.
  int pageWidth() const { return record.Width; }
  int pageHeight() const { return record.Height; }
  // Native paths inside the album folder.
  QString imageFolder() const { return albumFolder + QStringLiteral("/image"); }
  QString pageFolder() const { return albumFolder + QStringLiteral("/page"); }
  // The page file of spread i (its stored relative name made native); "" when
  // there is no such spread.
  QString pageFilePath(int spread) const;
  // The album file: folder + "/" + name + ".alb".
  QString albumFilePath() const;
};

// What the user works on and how: no file holds it.
struct EditorState {
  int currentSpread = -1;     // the spread on the canvas; -1 when none
  int selectedFrame = 0;      // 0 when none
  int selectedSide = 0;       // the page the user works on: 0 left, 1 right
  double displayScale = 1.0;  // output pixels per canvas pixel
  QString tool;               // the editor's tool, e.g. "MOVELAYER"
  bool guidesVisible = true;  // off while a preview is rendered
  EditorOptions options;
  // What the last whole-album fill changed, until the editor's history takes
  // it as one undo step (AutoFillSpreads).
  std::shared_ptr<FillJournal> fillJournal;
};

// What the page strip and the photo pool list, as the rules keep them; the
// item models (editor/models) show them to windows.
struct AlbumViews {
  std::vector<StripItem> strip;  // one per spread, in book order
  PhotoPool pool;
};

// The open album as the rules work on it: the document, the editor's state
// and the lists, one object touched by one thread at a time. Windows change
// it only through the editor facade (editor_facade.h).
struct AlbumSession : AlbumDocument, EditorState, AlbumViews {};

}  // namespace vtl::editor
