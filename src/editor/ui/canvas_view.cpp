/*
 * Shows the open album's current spread from the facade's session, zoomed and scrolled. It draws
 * outlines, captions, hover and selection marks, low-resolution warnings, and the tool box for the
 * selected frame. readSession copies the session whenever the facade signals a change, then asks
 * the SpreadLayerCache for pictures composed at the device scale. pictureReady stores them, and
 * paintEvent copies them pixel for pixel. The selected (lifted) frame's layer comes as a separate
 * picture, so a drag step repaints only around that frame. Mouse, wheel, keyboard, tool buttons
 * and drops become facade calls, and each view or canvas conversion reads m_origin as updateLayout
 * last set it.
 */
#include "editor/ui/canvas_view.h"

#include "editor/drag_formats.h"
#include "editor/editor_facade.h"
#include "editor/frame_tools.h"
#include "editor/frames.h"
#include "editor/spread_render.h"
#include "editor/ui/canvas_tool_boxes.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QtMath>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>

#include <cmath>

namespace vtl::editor::ui {
namespace {

// Room around the spread when it is larger than the viewport.
constexpr int kMargin = 16;
// A spread picture up to this many device pixels is composed whole, so a
// scroll needs no new picture; a larger one only around what is visible.
constexpr qint64 kWholeSpreadPixels = 24'000'000;
// Each zoom step multiplies or divides by 1.25, for example 1.0 to 1.25 to 1.5625; a wheel notch
// counts as one step.
constexpr double kZoomStep = 1.25;
// The zoom buttons of the tool box repeat while held.
constexpr int kRepeatDelayMs = 800;
constexpr int kRepeatIntervalMs = 200;
// Side of the low-resolution warning icon in view pixels; warningRect and the cached pixmap both
// use it.
constexpr int kWarningSize = 20;
const QColor kSelectionColour(0, 120, 215);
const QColor kHoverColour(90, 170, 240);

// Text and word-art frames are both removed with deleteTextItem rather than emptied.
bool isTextKind(int kind) { return kind == kFrameKindText || kind == kFrameKindWordArt; }

// Name of the dynamic property that publishAutomationItems fills.
const char kAutomationItems[] = "automationItems";

// Any kind other than photo, text and word art is reported as decoration.
QString automationKind(int kind) {
  switch (kind) {
    case kFrameKindPhoto: return QStringLiteral("photo");
    case kFrameKindText: return QStringLiteral("text");
    case kFrameKindWordArt: return QStringLiteral("wordart");
    default: return QStringLiteral("decoration");
  }
}

}  // namespace

CanvasView::CanvasView(EditorFacade& facade, QWidget* parent)
    : QAbstractScrollArea(parent), m_facade(facade) {
  setObjectName(QStringLiteral("frmView"));
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  // Tracking lets moves without a button update the hover mark.
  viewport()->setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  viewport()->setAutoFillBackground(false);
  // paintEvent paints the surround and the spread itself, so Qt does not need to clear the area
  // before each paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // The boxes are children of the viewport, so frameViewRect's coordinates place them directly.
  m_boxes = new CanvasToolBoxes(viewport());

  connect(&m_cache, &SpreadLayerCache::ready, this, &CanvasView::pictureReady);
  connect(m_boxes, &CanvasToolBoxes::clicked, this, &CanvasView::toolClicked);
  connect(m_boxes, &CanvasToolBoxes::pressed, this, [this](int index) {
    // Only the zoom buttons 0 and 1 act on press; every other button acts on click, through
    // toolClicked.
    if (index != 0 && index != 1) return;
    // One step at once, then a repeat after 800 ms and every 200 ms.
    m_zoomingIn = index == 0;
    zoomButtonStep();
    m_zoomRepeat.start(kRepeatDelayMs);
  });
  connect(m_boxes, &CanvasToolBoxes::released, this, [this](int index) {
    if (index != 0 && index != 1) return;
    m_zoomRepeat.stop();
    // Ends the facade gesture that the press and its repeated zoom steps belong to.
    m_facade.endGesture();
  });
  connect(&m_zoomRepeat, &QTimer::timeout, this, [this] {
    // The first timeout comes after 800 ms; switching the interval makes each later one come every
    // 200 ms.
    m_zoomRepeat.setInterval(kRepeatIntervalMs);
    zoomButtonStep();
  });

  connect(&facade, &EditorFacade::albumOpened, this, &CanvasView::readSession);
  connect(&facade, &EditorFacade::spreadOpened, this, [this] {
    // A hover frame number from the old spread would name a different frame here, so it is
    // dropped.
    m_hover = 0;
    readSession();
  });
  connect(&facade, &EditorFacade::frameChanged, this, &CanvasView::readSession);
  connect(&facade, &EditorFacade::selectionChanged, this, &CanvasView::readSession);
  connect(&facade, &EditorFacade::sideSelected, this, &CanvasView::readSession);
  connect(&facade, &EditorFacade::busyChanged, this, [this](bool busy) {
    // readSession does nothing while the facade is busy, so the state is read here once it is
    // idle.
    if (!busy) readSession();
  });
  readSession();
}

CanvasView::~CanvasView() = default;

QToolButton* CanvasView::toolButton(int index) const { return m_boxes->button(index); }

double CanvasView::deviceScale() const { return m_zoom * viewport()->devicePixelRatioF(); }

// Reading the session.

void CanvasView::readSession() {
  // Nothing is read while busy; the last state read stays on screen until busyChanged reports
  // idle.
  if (m_facade.isBusy()) return;
  const AlbumSession& s = m_facade.session();
  // A spread counts as shown only when an album is open, a spread index is set and the canvas has
  // width.
  const bool hasSpread = s.isOpen() && s.currentSpread >= 0 && s.canvas.width() > 0;
  // Another spread or another canvas size needs a new scroll layout and new pictures; edits at the
  // same size keep both.
  const bool spreadChanged = hasSpread != m_hasSpread || s.currentSpread != m_spread ||
                             s.canvas.width() != m_shown.width() ||
                             s.canvas.height() != m_shown.height();
  // Taken before m_shown is replaced, so it holds where the selected frame was drawn until now.
  const QRect oldLifted = m_selected > 0 ? frameViewRect(m_selected) : QRect();
  m_hasSpread = hasSpread;
  // With no spread, all state is cleared and the automation list is published empty.
  if (!hasSpread) {
    m_shown = canvas::LayeredImage();
    m_clips.clear();
    m_spread = -1;
    m_selected = 0;
    m_overlays = {};
    m_pictures = {};
    m_automationFrames.clear();
    m_boxes->hideAll();
    viewport()->update();
    publishAutomationItems();
    return;
  }
  // True only when the stored pictures were composed with this same frame lifted, which a local
  // repaint needs.
  const bool sameLifted = m_pictures.lifted == s.selectedFrame && s.selectedFrame > 0;
  m_shown = s.canvas;
  m_spread = s.currentSpread;
  m_selected = s.selectedFrame;
  m_side = s.selectedSide;
  m_pageWidth = s.pageWidth();
  m_tool = s.tool;
  m_overlays = ComputeOverlays(s);
  // Clip rectangles are indexed by layer; visibleArea uses them to limit a covering photo to its
  // box.
  m_clips = FrameClipRects(m_shown);
  m_automationFrames.clear();
  // Frame numbers run from 1, so the entry at index i describes frame i + 1.
  for (int n = 1; n <= FrameCount(m_shown); ++n) {
    const FrameRecord record = ReadFrame(m_shown, n);
    const bool holdsPhoto = record.number(kFrameHasPhoto) == 1;
    m_automationFrames.push_back(
        {automationKind(record.kind()), record.side(), !holdsPhoto,
         holdsPhoto ? PhotoOfFrame(record.photoReference(), QStringLiteral("FILE")) : QString()});
  }
  // A hover number past the new frame count is dropped.
  if (m_hover > FrameCount(m_shown)) m_hover = 0;
  if (spreadChanged) {
    m_pictures = {};
    updateLayout();
    // In fit mode, each new spread or canvas size is fitted again.
    if (m_fit) fitToWindow();
  }
  placeToolBoxes();
  // The pictures are compared with the image they were composed from, not with the previous
  // session state.
  if (!m_pictures.isNull() && sameLifted && onlyLiftedMoved(m_pictures.image, m_shown, m_selected)) {
    // A drag step: the pictures stay; only what the move changed is painted
    // again (the photo inside its box, the marks around it).
    viewport()->update(movedRect(oldLifted).united(movedRect(frameViewRect(m_selected))));
    publishAutomationItems();
    return;
  }
  // Otherwise the pictures may be stale, and requestPictures decides whether to ask for new ones.
  requestPictures();
  viewport()->update();
  publishAutomationItems();
}

void CanvasView::publishAutomationItems() {
  QVariantList items;
  // Rectangles are published in the scroll area's coordinates, the viewport's offset added.
  const QPoint offset = viewport()->geometry().topLeft();
  const auto item = [&](const QString& name, const QString& kind, const QRect& rect, bool empty) {
    const QRect shown = rect.translated(offset);
    QVariantMap map{{QStringLiteral("name"), name},
                    {QStringLiteral("kind"), kind},
                    {QStringLiteral("rect"), shown},
                    {QStringLiteral("empty"), empty},
                    {QStringLiteral("visible"), shown.intersects(viewport()->geometry())}};
    return map;
  };
  if (m_hasSpread) {
    bool sideHasFrame[2] = {false, false};
    for (size_t i = 0; i < m_automationFrames.size(); ++i) {
      const int n = static_cast<int>(i) + 1;
      const AutomationFrame& frame = m_automationFrames[i];
      // An empty frame shows nothing: its box is where a photo goes.
      QRect rect = frameViewRect(n);
      // An empty frame has no visible content area, so its box layer gives the rectangle instead.
      if (rect.isEmpty() && m_shown.isLayer(BoxLayer(n)))
        rect = viewRectOf(m_shown.layerRect(BoxLayer(n))).toAlignedRect();
      QVariantMap map = item(QStringLiteral("frame%1").arg(n), frame.kind, rect, frame.empty);
      map.insert(QStringLiteral("frame"), n);
      map.insert(QStringLiteral("photo"), frame.photo);
      items << map;
      // Only sides 0 and 1 mark a page as holding a frame.
      if (frame.side == 0 || frame.side == 1) sideHasFrame[frame.side] = true;
    }
    for (int side = 0; side < 2; ++side) {
      // Example: with pageWidth 1000, page1 spans canvas x 1000 to 1999 at the full spread height.
      const QRect page(side * m_pageWidth, 0, m_pageWidth, m_shown.height());
      items << item(QStringLiteral("page%1").arg(side), QStringLiteral("page"),
                    viewRectOf(page).toAlignedRect(), !sideHasFrame[side]);
    }
  }
  const QVariant value(items);
  // Set only on change, since setting a dynamic property sends a change event each time.
  if (property(kAutomationItems) != value) setProperty(kAutomationItems, value);
}

QRect CanvasView::movedRect(const QRect& shown) const {
  if (shown.isEmpty()) return {};
  // The outline, hover and selection marks lie within a few pixels of what
  // the frame shows; the warning sits inside it.
  constexpr int kMarks = 6;
  // Six pixels covers the hover and selection rectangle at four pixels out with its 2-pixel pen,
  // the same margin setHover repaints.
  return shown.adjusted(-kMarks, -kMarks, kMarks, kMarks);
}

// True when the two images differ at most in where the lifted frame's content layer sits. Layer
// count, size, background, objects, and each layer's visibility, transparency and picture must
// match. Every other layer's rectangle must match too, and the content layer may move but not
// change size. With lifted 0 no layer may move at all.
bool CanvasView::onlyLiftedMoved(const canvas::LayeredImage& was, const canvas::LayeredImage& now,
                                 int lifted) {
  if (was.layerCount() != now.layerCount() || was.width() != now.width() ||
      was.height() != now.height() || was.backgroundColor() != now.backgroundColor() ||
      was.objects() != now.objects()) {
    return false;
  }
  const int content = lifted > 0 ? ContentLayer(lifted) : -1;
  for (int i = 0; i < was.layerCount(); ++i) {
    const canvas::Layer& a = was.layer(i);
    const canvas::Layer& b = now.layer(i);
    if (a.visible != b.visible || a.transparency != b.transparency ||
        a.picture.cacheKey() != b.picture.cacheKey()) {
      return false;
    }
    if (i == content ? a.width != b.width || a.height != b.height : a.rect() != b.rect()) {
      return false;
    }
  }
  return true;
}

bool CanvasView::isPictureCurrent() const {
  // With no spread there is nothing to compose, so the pictures count as current.
  if (!m_hasSpread) return true;
  if (m_pictures.isNull() || m_cache.isRendering()) return false;
  const int lifted = m_selected;
  // Current means composed at this device scale, with the same lifted frame and covering the
  // visible area, from an image that differs from the shown one at most by the lifted layer's
  // position.
  return m_pictures.scale == deviceScale() && m_pictures.lifted == lifted &&
         m_pictures.source.contains(visibleCanvasRect()) &&
         onlyLiftedMoved(m_pictures.image, m_shown, lifted);
}

void CanvasView::requestPictures() {
  if (!m_hasSpread || viewport()->width() <= 0) return;
  const double scale = deviceScale();
  const QRect visible = visibleCanvasRect();
  if (visible.isEmpty()) return;
  if (isPictureCurrent()) return;
  // Already asked for: the answer will do.
  if (m_cache.isRendering() && m_requested.scale == scale && m_requested.lifted == m_selected &&
      m_requested.source.contains(visible) &&
      onlyLiftedMoved(m_requested.image, m_shown, m_selected)) {
    return;
  }
  QRect source = canvasRect();
  // Example: a 6000 x 4000 canvas at scale 1.0 is exactly 24,000,000 pixels and is composed whole;
  // at scale 1.25 it would be 37,500,000, so only the visible part and its margin are composed.
  if (double(source.width()) * source.height() * scale * scale > double(kWholeSpreadPixels)) {
    // Half a view more on every side, so a short scroll finds it composed.
    const int dx = visible.width() / 2;
    const int dy = visible.height() / 2;
    source = visible.adjusted(-dx, -dy, dx, dy).intersected(canvasRect());
  }
  m_cache.request(m_shown, scale, source, m_selected);
  // The request is remembered, so the next call can tell whether it will already do.
  m_requested.image = m_shown;
  m_requested.scale = scale;
  m_requested.source = source;
  m_requested.lifted = m_selected;
}

void CanvasView::pictureReady(const SpreadPictures& pictures) {
  m_pictures = pictures;
  const qreal dpr = viewport()->devicePixelRatioF();
  for (QImage* image : {&m_pictures.below, &m_pictures.above, &m_pictures.moving}) {
    // The images were composed in device pixels; marking them with the screen's ratio sizes them
    // in view pixels.
    image->setDevicePixelRatio(dpr);
  }
  viewport()->update();
  // Edits or scrolls since it was asked may want another already.
  if (!isPictureCurrent()) requestPictures();
}

// Geometry.

void CanvasView::updateLayout() {
  const QSize area = viewport()->size();
  const double width = m_shown.width() * m_zoom;
  const double height = m_shown.height() * m_zoom;
  // Example: a 2000-wide canvas at zoom 0.5 is 1000 wide; in an 800-wide viewport the range is
  // 1000 + 32 - 800 = 232, and in a 1200-wide one it is 0 and the spread is centred at x = 100.
  const int rangeX = std::max(0, int(std::ceil(width + 2 * kMargin - area.width())));
  const int rangeY = std::max(0, int(std::ceil(height + 2 * kMargin - area.height())));
  horizontalScrollBar()->setRange(0, m_hasSpread ? rangeX : 0);
  verticalScrollBar()->setRange(0, m_hasSpread ? rangeY : 0);
  horizontalScrollBar()->setPageStep(area.width());
  verticalScrollBar()->setPageStep(area.height());
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(20);
  const double x = rangeX > 0 ? kMargin - horizontalScrollBar()->value() : (area.width() - width) / 2;
  const double y = rangeY > 0 ? kMargin - verticalScrollBar()->value() : (area.height() - height) / 2;
  // On whole device pixels, so the pictures are drawn without resampling.
  const qreal dpr = viewport()->devicePixelRatioF();
  // Example: with ratio 1.5 and x = 100.5, floor(150.75) / 1.5 gives 100.
  m_origin = QPointF(std::floor(x * dpr) / dpr, std::floor(y * dpr) / dpr);
  // Zoom, scroll and size move the frames without a word from the session.
  publishAutomationItems();
}

QPointF CanvasView::viewPointOf(QPointF canvasPoint) const { return m_origin + canvasPoint * m_zoom; }

// The inverse of viewPointOf, floored so that a point just left of or above the canvas gives -1,
// not 0.
QPoint CanvasView::canvasPointAt(QPointF viewPoint) const {
  const QPointF c = (viewPoint - m_origin) / m_zoom;
  return QPoint(int(std::floor(c.x())), int(std::floor(c.y())));
}

QRectF CanvasView::viewRectOf(const QRect& r) const {
  // The compositor's grid: canvas coordinate c lands on device edge
  // floor(c x scale + 1/2).
  const double scale = deviceScale();
  const qreal dpr = viewport()->devicePixelRatioF();
  // Example at scale 0.75: a rect at left 3 with width 3 spans edges floor(2.75) = 2 to floor(5.0)
  // = 5, and a neighbour starting at 6 starts at edge 5, with no gap or overlap between them.
  const auto edge = [scale](double c) { return std::floor(c * scale + 0.5); };
  const double left = edge(r.left());
  const double top = edge(r.top());
  return QRectF(m_origin.x() + left / dpr, m_origin.y() + top / dpr,
                (edge(double(r.left()) + r.width()) - left) / dpr,
                (edge(double(r.top()) + r.height()) - top) / dpr);
}

QRect CanvasView::visibleArea(int frame) const {
  // Frame numbers below 1, or a frame without a content layer, give an empty rectangle.
  if (frame < 1 || !m_shown.isLayer(ContentLayer(frame))) return {};
  const int content = ContentLayer(frame);
  const QRect rect = m_shown.layerRect(content);
  // A layer with a clip rect shows only inside it.
  if (content < static_cast<int>(m_clips.size()) && m_clips[content]) return rect.intersected(*m_clips[content]);
  return rect;
}

QRect CanvasView::frameViewRect(int frame) const {
  const QRect area = visibleArea(frame);
  return area.isEmpty() ? QRect() : viewRectOf(area).toAlignedRect();
}

QRect CanvasView::visibleCanvasRect() const {
  const QPoint a = canvasPointAt(QPointF(0, 0));
  const QPoint b = canvasPointAt(QPointF(viewport()->width(), viewport()->height()));
  // One pixel is added so that a canvas pixel cut by the viewport's right or bottom edge still
  // counts as visible.
  return QRect(a, b).adjusted(0, 0, 1, 1).intersected(canvasRect());
}

// Any x at or past the page width is on the right page, including points beyond the canvas.
int CanvasView::sideAt(QPoint canvasPoint) const { return canvasPoint.x() >= m_pageWidth ? 1 : 0; }

bool CanvasView::dropAllowedAt(QPoint canvasPoint) const {
  // Points outside the canvas never accept a drop.
  if (!m_hasSpread || !canvasRect().contains(canvasPoint)) return false;
  // Nothing goes on the flyleaf's left page.
  return !(m_spread == 1 && sideAt(canvasPoint) == 0);
}

int CanvasView::frameAtView(QPointF viewPoint) const {
  if (!m_hasSpread) return 0;
  return FrameAt(m_shown, canvasPointAt(viewPoint));
}

QRect CanvasView::warningRect(const FrameOverlay& overlay) const {
  const QRect outline = frameViewRect(overlay.frame).adjusted(-2, -2, 2, 2);
  // The icon sits in the outline's top-right corner, three pixels in from both edges.
  return QRect(outline.right() - kWarningSize - 3, outline.top() + 3, kWarningSize, kWarningSize);
}

void CanvasView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // In fit mode, fitToWindow recomputes the zoom and does the layout, box placement and request
  // itself.
  if (m_fit && m_hasSpread) {
    fitToWindow();
    return;
  }
  updateLayout();
  placeToolBoxes();
  requestPictures();
}

// The scroll deltas are ignored: the origin is recomputed from the scroll bars' values and the
// whole viewport is repainted.
void CanvasView::scrollContentsBy(int, int) {
  updateLayout();
  placeToolBoxes();
  requestPictures();
  viewport()->update();
}

// Zoom.

void CanvasView::fitToWindow() {
  // Fit mode is set even without a spread, so the next spread to open is fitted.
  m_fit = true;
  if (m_hasSpread && m_shown.width() > 0 && m_shown.height() > 0) {
    const QSize area = viewport()->size() - QSize(2 * kMargin, 2 * kMargin);
    // Example: a 1032 x 832 viewport leaves 1000 x 800; a 4000 x 2000 canvas gets min(0.25, 0.4) =
    // 0.25, then clamped to the allowed zoom range.
    const double zoom = std::min(area.width() / double(m_shown.width()),
                                 area.height() / double(m_shown.height()));
    const double clamped = std::clamp(zoom, kMinZoom, kMaxZoom);
    const bool changed = clamped != m_zoom;
    m_zoom = clamped;
    if (changed) emit zoomChanged(m_zoom);
  }
  updateLayout();
  placeToolBoxes();
  requestPictures();
  viewport()->update();
}

void CanvasView::setZoom(double zoom) {
  setZoomKeepingPoint(zoom, QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
}

void CanvasView::setZoomKeepingPoint(double zoom, QPointF viewAnchor) {
  zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  // Any explicit zoom leaves fit mode, even when the zoom does not change.
  m_fit = false;
  if (zoom == m_zoom) return;
  // The canvas point under the anchor at the old zoom, before m_zoom changes.
  const QPointF canvasAnchor = (viewAnchor - m_origin) / m_zoom;
  m_zoom = zoom;
  // The first layout sets the new scroll ranges the shift below needs; the second reads the origin
  // again after the scroll bars moved.
  updateLayout();
  // The point under the anchor stays there.
  const QPointF moved = viewPointOf(canvasAnchor) - viewAnchor;
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(std::round(moved.x())));
  verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::round(moved.y())));
  updateLayout();
  placeToolBoxes();
  requestPictures();
  viewport()->update();
  emit zoomChanged(m_zoom);
}

void CanvasView::zoomIn() { setZoom(m_zoom * kZoomStep); }
void CanvasView::zoomOut() { setZoom(m_zoom / kZoomStep); }

// Painting.

void CanvasView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QColor surround = palette().color(QPalette::Mid);
  if (!m_hasSpread) {
    painter.fillRect(event->rect(), surround);
    return;
  }
  // The spread's rectangle in view coordinates, on the same device-pixel grid as the pictures.
  const QRectF spread = viewRectOf(canvasRect());
  // The spread's whole pixels only: a row it covers in part (a fractional
  // edge at some scales) gets the surround first, or what was painted there
  // before would show through.
  const QPoint innerTopLeft(qCeil(spread.left()), qCeil(spread.top()));
  // QRect's bottom-right is inclusive, hence the -1: with a right edge at 500.4, column 500 is
  // only partly covered and gets the surround.
  const QPoint innerBottomRight(qFloor(spread.right()) - 1, qFloor(spread.bottom()) - 1);
  const QRegion outside = QRegion(event->rect()).subtracted(QRegion(QRect(innerTopLeft, innerBottomRight)));
  for (const QRect& r : outside) painter.fillRect(r, surround);
  if (m_pictures.isNull()) {
    // Before the first pictures arrive, the spread shows its plain background.
    painter.fillRect(spread.intersected(QRectF(event->rect())), m_shown.backgroundColor());
  } else {
    paintPictures(painter, event->region());
  }
  // Overlays: outlines, captions, the hover and selection marks, warnings.
  painter.setRenderHint(QPainter::Antialiasing, false);
  QFont captionFont = font();
  painter.setFont(captionFont);
  for (const FrameOverlay& overlay : m_overlays.frames) {
    // What the frame shows: a covering photo only inside its box, so its
    // marks do not run across the photos around it.
    const QRect area = frameViewRect(overlay.frame);
    if (!overlay.outline.isNull()) {
      painter.setPen(QPen(Qt::black, 0));
      painter.setBrush(Qt::NoBrush);
      // The outline sits just outside the frame's visible area; the hover or selection mark is
      // drawn a little further out.
      painter.drawRect(area.adjusted(-2, -2, 1, 1));
    }
    if ((overlay.frame == m_selected || overlay.frame == m_hover) && !area.isEmpty()) {
      const bool selected = overlay.frame == m_selected;
      painter.setPen(QPen(selected ? kSelectionColour : kHoverColour, 2));
      painter.drawRect(area.adjusted(-4, -4, 3, 3));
    }
    // Frames 8 view pixels or smaller get no caption; a larger one gets a label no larger than the
    // frame, centred on it.
    if (!overlay.caption.isEmpty() && area.width() > 8 && area.height() > 8) {
      const QFontMetrics metrics(captionFont);
      const QSize text = metrics.size(Qt::TextSingleLine, overlay.caption) + QSize(12, 6);
      QRect label(QPoint(0, 0), text.boundedTo(area.size()));
      label.moveCenter(area.center());
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(255, 255, 255, 210));
      painter.drawRoundedRect(label, 3, 3);
      painter.setPen(QColor(70, 70, 70));
      painter.drawText(label, Qt::AlignCenter, overlay.caption);
    }
    if (overlay.lowResolution) {
      // The icon is made on its first use and kept.
      if (m_warningIcon.isNull()) {
        m_warningIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning)
                            .pixmap(QSize(kWarningSize, kWarningSize), devicePixelRatioF());
      }
      painter.drawPixmap(warningRect(overlay), m_warningIcon);
    }
  }
}

void CanvasView::paintPictures(QPainter& painter, const QRegion& region) {
  // Pictures composed only around the visible area leave the rest of the spread to the background
  // colour.
  if (!m_pictures.source.contains(canvasRect())) {
    painter.fillRect(viewRectOf(canvasRect()).intersected(region.boundingRect()), m_shown.backgroundColor());
  }
  // Exact when the pictures match the current device scale; otherwise they are drawn scaled until
  // new ones arrive.
  const bool exact = m_pictures.scale == deviceScale();
  const qreal dpr = viewport()->devicePixelRatioF();
  // Copies the parts of `image` (composed for `canvasPart`) that lie in
  // `area`, pixel for pixel; at another zoom it is drawn scaled instead,
  // until the pictures for this zoom are ready.
  const auto draw = [&](const QImage& image, const QRect& canvasPart, const QRegion& area) {
    if (image.isNull()) return;
    const QRectF target = viewRectOf(canvasPart);
    if (!exact) {
      painter.drawImage(QRectF(viewPointOf(canvasPart.topLeft()), QSizeF(canvasPart.size()) * m_zoom), image);
      return;
    }
    for (const QRect& r : area) {
      const QRectF piece = QRectF(r).intersected(target);
      if (piece.isEmpty()) continue;
      // The source rectangle is in image pixels: the piece's offset within the target, times the
      // pixel ratio.
      painter.drawImage(piece, image, QRectF((piece.topLeft() - target.topLeft()) * dpr, piece.size() * dpr));
    }
  };

  // The lifted layer where it is now; a covering photo only inside its box.
  QRegion movingArea;
  QRect now;
  const int content = ContentLayer(m_pictures.lifted);
  // The moving picture shows at the layer's current position, limited to its clip when it has one.
  if (!m_pictures.moving.isNull() && m_shown.isLayer(content)) {
    now = m_shown.layerRect(content);
    const QRect shown = m_pictures.movingClip ? now.intersected(*m_pictures.movingClip) : now;
    movingArea = region.intersected(viewRectOf(shown).toAlignedRect());
  }
  // Only an opaque (RGB32) picture whose size is unchanged fully hides what lies below it.
  const bool movingHides = !movingArea.isEmpty() && m_pictures.moving.format() == QImage::Format_RGB32 &&
                           now.size() == m_pictures.movingRect.size();
  // What an opaque photo covers needs nothing from below it.
  draw(m_pictures.below, m_pictures.source, movingHides ? region.subtracted(movingArea) : region);
  if (!movingArea.isEmpty()) {
    // A size change since composing stretches the picture into the new rectangle, clipped to its
    // area.
    if (now.size() == m_pictures.movingRect.size()) {
      draw(m_pictures.moving, now, movingArea);
    } else {
      painter.save();
      painter.setClipRegion(movingArea);
      painter.drawImage(viewRectOf(now), m_pictures.moving);
      painter.restore();
    }
  }
  if (!exact) {
    // At another zoom the whole above picture is drawn scaled, without the part-by-part copy.
    draw(m_pictures.above, m_pictures.source, region);
    return;
  }
  // Only the parts of the layers above that hold something.
  const QPointF origin = viewRectOf(m_pictures.source).topLeft();
  // Each pixel once: the guides are half transparent, and a pixel blended
  // twice where two pieces met would show as a line.
  for (const QRect& part : m_pictures.aboveParts) {
    // The parts are in device pixels from the source's top-left, hence the division by the ratio.
    const QRectF tile(origin + QPointF(part.topLeft()) / dpr, QSizeF(part.size()) / dpr);
    for (const QRect& r : region) {
      const QRectF piece = QRectF(r).intersected(tile);
      if (piece.isEmpty()) continue;
      painter.drawImage(piece, m_pictures.above, QRectF((piece.topLeft() - origin) * dpr, piece.size() * dpr));
    }
  }
}

bool CanvasView::viewportEvent(QEvent* event) {
  // Tooltips appear only over warning icons; everywhere else any tip is hidden and the event stops
  // here.
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    for (const FrameOverlay& overlay : m_overlays.frames) {
      if (overlay.lowResolution && warningRect(overlay).contains(help->pos())) {
        QToolTip::showText(help->globalPos(), LowResolutionTooltip(), viewport(), warningRect(overlay));
        return true;
      }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void CanvasView::placeToolBoxes() {
  // No tool box without a spread, a selected frame, or a box kind from the overlays.
  if (!m_hasSpread || m_selected < 1 || m_overlays.toolBox == ToolBox::None) {
    m_boxes->hideAll();
    return;
  }
  QRect frame = frameViewRect(m_selected);
  // A text item without text yet has no size: its box goes to its corner.
  if (frame.isEmpty() && m_shown.isLayer(ContentLayer(m_selected))) {
    // A one-pixel rectangle at the layer's top-left, in view coordinates.
    frame = QRect(viewPointOf(m_shown.layerRect(ContentLayer(m_selected)).topLeft()).toPoint(), QSize(1, 1));
  }
  // Grown by four pixels, so the box clears the selection mark.
  m_boxes->place(m_overlays, frame.adjusted(-4, -4, 4, 4));
}

void CanvasView::setHover(int frame) {
  if (frame == m_hover) return;
  const QRect was = frameViewRect(m_hover);
  m_hover = frame;
  const QRect now = frameViewRect(frame);
  // Six pixels around both frames covers the hover mark being removed and the one being drawn.
  viewport()->update(was.adjusted(-6, -6, 6, 6));
  viewport()->update(now.adjusted(-6, -6, 6, 6));
}

// The mouse.

void CanvasView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_hasSpread) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  const QPoint point = canvasPointAt(event->position());
  // A press outside the canvas finds no frame, so it starts a scroll.
  const int frame = canvasRect().contains(point) ? FrameAt(m_shown, point) : 0;
  if (canvasRect().contains(point) && sideAt(point) != m_side) m_facade.selectSide(sideAt(point));
  if (frame != m_selected) m_facade.selectFrame(frame);
  // While the facade works the selection cannot change: then the mouse
  // moves nothing rather than the frame selected before.
  m_gesture = frame == 0 ? Gesture::Scroll : frame == m_selected ? Gesture::MoveFrame : Gesture::None;
  // Moves measure their deltas from here.
  m_lastPos = event->position().toPoint();
  event->accept();
}

void CanvasView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // Without the left button or an active gesture, a move only updates the hover.
  if (!(event->buttons() & Qt::LeftButton) || m_gesture == Gesture::None) {
    setHover(frameAtView(event->position()));
    return;
  }
  const QPoint delta = pos - m_lastPos;
  if (delta.isNull()) return;
  m_lastPos = pos;
  if (m_gesture == Gesture::MoveFrame) {
    if (m_tool.isEmpty() || m_tool == QLatin1String(kMoveLayerTool)) {
      // The delta is in view pixels and goes with the zoom; a keyboard nudge passes canvas pixels
      // with zoom 1.0.
      m_facade.dragSelectedFrame(delta.x(), delta.y(), m_zoom);
    }
  } else {
    // The spread follows the mouse: a drag to the right lowers the scroll value.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
  }
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mouseReleaseEvent(event);
    return;
  }
  // Only a frame move has a facade gesture to end; a scroll has none.
  if (m_gesture == Gesture::MoveFrame) m_facade.endGesture();
  m_gesture = Gesture::None;
  event->accept();
}

void CanvasView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || m_facade.isBusy() || !m_hasSpread) return;
  const int frame = frameAtView(event->position());
  // Only the frame that is already selected reacts to a double click.
  if (frame < 1 || frame != m_selected) return;
  const DoubleClickAction action = DoubleClickOnSelectedFrame(m_facade.session());
  if (action.kind == DoubleClickAction::EditPhoto) emit photoEditRequested(frame);
  if (action.kind == DoubleClickAction::EditText) emit textEditRequested(frame);
}

void CanvasView::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    // 120 units make one notch: 240 gives two steps, times 1.5625; finer wheels give fractions of
    // a step.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0) setZoomKeepingPoint(m_zoom * std::pow(kZoomStep, steps), event->position());
    event->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(event);
}

// The keyboard.

void CanvasView::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  // The Ctrl zoom keys work even with no spread shown.
  if (ctrl && event->key() == Qt::Key_0) {
    fitToWindow();
    return;
  }
  if (ctrl && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal)) {
    zoomIn();
    return;
  }
  if (ctrl && event->key() == Qt::Key_Minus) {
    zoomOut();
    return;
  }
  if (!m_hasSpread) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  const int step = (event->modifiers() & Qt::ShiftModifier) ? 10 : 1;
  QPoint nudge;
  switch (event->key()) {
    case Qt::Key_Left: nudge = {-step, 0}; break;
    case Qt::Key_Right: nudge = {step, 0}; break;
    case Qt::Key_Up: nudge = {0, -step}; break;
    case Qt::Key_Down: nudge = {0, step}; break;
    case Qt::Key_PageUp:
      // PageUp stops at spread 0; PageDown passes the next index to the facade without a bound
      // check here.
      if (m_spread > 0) m_facade.selectSpread(m_spread - 1);
      return;
    case Qt::Key_PageDown:
      m_facade.selectSpread(m_spread + 1);
      return;
    case Qt::Key_Escape:
      if (m_selected > 0) m_facade.selectFrame(0);
      return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      if (m_selected > 0) {
        const int kind = ReadFrame(m_shown, m_selected).kind();
        if (kind == kFrameKindPhoto) m_facade.emptyFrame(m_selected);
        // Photo frames are emptied and text items deleted; other kinds ignore the key.
        if (isTextKind(kind)) m_facade.deleteTextItem();
      }
      return;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  // Arrows with nothing selected go to the scroll area, which scrolls.
  if (m_selected < 1) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  // One canvas pixel a press (ten with Shift); a held key is one undo step.
  m_gesture = Gesture::Nudge;
  m_facade.dragSelectedFrame(nudge.x(), nudge.y(), 1.0);
}

void CanvasView::keyReleaseEvent(QKeyEvent* event) {
  // Auto-repeated releases are skipped, so a held key stays one gesture until the real release.
  if (m_gesture == Gesture::Nudge && !event->isAutoRepeat()) {
    m_gesture = Gesture::None;
    m_facade.endGesture();
  }
  QAbstractScrollArea::keyReleaseEvent(event);
}

// The tool buttons.

void CanvasView::zoomButtonStep() {
  // The zoom buttons do nothing when no frame is selected.
  if (m_selected > 0) m_facade.zoomPhoto(m_selected, m_zoomingIn);
}

void CanvasView::toolClicked(int index) {
  const int frame = m_selected;
  if (frame < 1) return;
  switch (index) {
    case 2: m_facade.rotatePhoto(frame, 90); break;
    case 3: m_facade.rotatePhoto(frame, -90); break;
    // Each on/off pair flips: the On index turns the optimisation off, the Off index turns it on.
    case kButtonColourOn: m_facade.setColourOptimisation(frame, false); break;
    case kButtonColourOff: m_facade.setColourOptimisation(frame, true); break;
    case kButtonSkinOn: m_facade.setSkinOptimisation(frame, false); break;
    case kButtonSkinOff: m_facade.setSkinOptimisation(frame, true); break;
    case 5: m_facade.emptyFrame(frame); break;
    case 6:
      // The edit button opens the photo editor only when a double click would.
      if (!m_facade.isBusy() &&
          DoubleClickOnSelectedFrame(m_facade.session()).kind == DoubleClickAction::EditPhoto) {
        emit photoEditRequested(frame);
      }
      break;
    case 7: m_facade.deleteTextItem(); break;
    case 8: emit textEditRequested(frame); break;
    default: break;  // 0 and 1 act on press and repeat
  }
}

// Drops.

void CanvasView::dragEnterEvent(QDragEnterEvent* event) {
  // A drag is taken only with a spread shown and a template or photos to carry.
  if (m_hasSpread && (!DraggedTemplate(event->mimeData()).isEmpty() ||
                      !DraggedPhotos(event->mimeData()).isEmpty())) {
    event->acceptProposedAction();
    return;
  }
  event->ignore();
}

void CanvasView::dragMoveEvent(QDragMoveEvent* event) {
  const QPoint point = canvasPointAt(event->position());
  if (!dropAllowedAt(point)) {
    setHover(0);
    event->ignore();
    return;
  }
  // Photos go into the photo frame under the point, templates onto the page.
  const int frame = !DraggedPhotos(event->mimeData()).isEmpty() ? FrameAt(m_shown, point) : 0;
  setHover(frame > 0 && ReadFrame(m_shown, frame).kind() == kFrameKindPhoto ? frame : 0);
  event->acceptProposedAction();
}

void CanvasView::dragLeaveEvent(QDragLeaveEvent* event) {
  setHover(0);
  QAbstractScrollArea::dragLeaveEvent(event);
}

void CanvasView::dropEvent(QDropEvent* event) {
  setHover(0);
  const QPoint point = canvasPointAt(event->position());
  if (!dropAllowedAt(point)) {
    event->ignore();
    return;
  }
  const int side = sideAt(point);
  bool started = false;
  // A template wins when the drag carries both a template and photos.
  if (const QString path = DraggedTemplate(event->mimeData()); !path.isEmpty()) {
    if (side != m_side) m_facade.selectSide(side);
    started = m_facade.dropTemplate(path, side);
  } else if (const QStringList photos = DraggedPhotos(event->mimeData()); !photos.isEmpty()) {
    // The pool drags photos of the album's image folder; a frame names its
    // photo by file name.
    const QString fileName = QFileInfo(photos.front()).fileName();
    const int frame = FrameAt(m_shown, point);
    if (frame > 0 && ReadFrame(m_shown, frame).kind() == kFrameKindPhoto) {
      started = m_facade.dropPhoto(frame, fileName);
    } else {
      // A nonzero result from the facade means the drop started.
      started = m_facade.dropPhotoOnFreeSpace(side, point, fileName) != 0;
    }
  }
  if (started) {
    event->acceptProposedAction();
    // Focus moves to the canvas, so the keys act on what was just dropped.
    setFocus(Qt::OtherFocusReason);
  } else {
    event->ignore();
  }
}

}  // namespace vtl::editor::ui
