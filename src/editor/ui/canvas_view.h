#pragma once
// The page editor `frmView`: the open spread at the view's zoom with its
// guides and overlays (captions, outlines, low-resolution warnings), the two
// tool boxes beside the selected frame, drops from the template browser and
// the photo pool, dragging the selected photo or text, and the keyboard.
// Every change goes through the editor facade (in background work mode); the
// view paints pictures composed off this thread (SpreadLayerCache) and reads
// the session only when the facade has said something and is not working.
// For tools that drive the program from outside, the view keeps the dynamic
// property "automationItems": per frame and per page its name, kind, rectangle
// in the view's own coordinates and whether it is empty.
#include "canvas/layered_image.h"
#include "editor/overlays.h"
#include "editor/ui/spread_layer_cache.h"

#include <QAbstractScrollArea>
#include <QPixmap>
#include <QTimer>

#include <optional>
#include <vector>

class QPainter;
class QToolButton;

namespace vtl::editor {
class EditorFacade;
}

namespace vtl::editor::ui {

class CanvasToolBoxes;

class CanvasView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit CanvasView(EditorFacade& facade, QWidget* parent = nullptr);
  ~CanvasView() override;

  // View pixels per canvas pixel.
  double zoom() const { return m_zoom; }
  bool isFitting() const { return m_fit; }
  static constexpr double kMinZoom = 0.05;
  static constexpr double kMaxZoom = 4.0;

  // Tool button 0 ... 11 (tests, the tool panel's shortcuts).
  QToolButton* toolButton(int index) const;
  CanvasToolBoxes* toolBoxes() const { return m_boxes; }
  // The mapping between the viewport and the canvas.
  QPointF viewPointOf(QPointF canvasPoint) const;
  QPoint canvasPointAt(QPointF viewPoint) const;
  // The pictures the view paints are composed for what it shows now.
  bool isPictureCurrent() const;

 public slots:
  void fitToWindow();
  void zoomIn();
  void zoomOut();
  void setZoom(double zoom);

 signals:
  // A double-click on the selected photo frame (whose photo file is in the
  // album) or text item: the editors open them.
  void photoEditRequested(int frame);
  void textEditRequested(int frame);
  void zoomChanged(double zoom);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  enum class Gesture { None, MoveFrame, Scroll, Nudge };

  // Takes what the view shows from the session, when the facade lets it.
  void readSession();
  void pictureReady(const SpreadPictures& pictures);
  // Asks for pictures of the spread as it is shown, unless they are current.
  void requestPictures();
  // True when `now` differs from `was` only in where the content layer of
  // frame `lifted` lies (with `lifted` 0: not at all, as far as pixels go).
  static bool onlyLiftedMoved(const canvas::LayeredImage& was, const canvas::LayeredImage& now,
                              int lifted);
  // What a drag step changes on the screen where the lifted frame shows
  // (was or is) `shown` (view coordinates): one rectangle, so each picture
  // is copied without a clip of many parts.
  QRect movedRect(const QRect& shown) const;
  void paintPictures(QPainter& painter, const QRegion& region);
  void updateLayout();
  void placeToolBoxes();
  QRect canvasRect() const { return QRect(0, 0, m_shown.width(), m_shown.height()); }
  double deviceScale() const;
  // The view rectangle of a canvas rectangle (on the device grid at the
  // current scale), and the view area of what a frame shows.
  QRectF viewRectOf(const QRect& canvasRect) const;
  QRect frameViewRect(int frame) const;
  // The part of frame n's content layer that shows (canvas pixels).
  QRect visibleArea(int frame) const;
  QRect visibleCanvasRect() const;
  int sideAt(QPoint canvasPoint) const;
  bool dropAllowedAt(QPoint canvasPoint) const;
  // The frame under a view point, 0 for none.
  int frameAtView(QPointF viewPoint) const;
  QRect warningRect(const FrameOverlay& overlay) const;
  void setHover(int frame);
  void toolClicked(int index);
  void zoomButtonStep();
  void setZoomKeepingPoint(double zoom, QPointF viewAnchor);
  // Renews "automationItems" when what it says has changed.
  void publishAutomationItems();

  EditorFacade& m_facade;
  SpreadLayerCache m_cache;
  SpreadPictures m_pictures;
  // What was last asked of the cache (only the fields a request sets).
  SpreadPictures m_requested;
  CanvasToolBoxes* m_boxes;

  // What the view shows, as last read from the session.
  bool m_hasSpread = false;
  canvas::LayeredImage m_shown;
  int m_spread = -1;
  int m_selected = 0;
  int m_side = 0;
  int m_pageWidth = 0;
  QString m_tool;
  OverlayState m_overlays;
  std::vector<std::optional<QRect>> m_clips;  // per layer, as the compositor clips it
  // What "automationItems" says of each frame, read with the session.
  struct AutomationFrame {
    QString kind;
    int side = 0;
    bool empty = false;
    QString photo;
  };
  std::vector<AutomationFrame> m_automationFrames;

  double m_zoom = 1.0;
  bool m_fit = true;
  QPointF m_origin;  // the canvas's top-left in the viewport

  Gesture m_gesture = Gesture::None;
  QPoint m_lastPos;
  int m_hover = 0;
  QTimer m_zoomRepeat;
  bool m_zoomingIn = true;
  QPixmap m_warningIcon;
};

}  // namespace vtl::editor::ui
