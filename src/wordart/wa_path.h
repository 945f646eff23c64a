#pragma once
// clsWApath: the vector path every word-art step rests on. It builds figures,
// measures arc length and finds the point at a distance along a figure,
// warps its points from a rectangle onto a quadrilateral, rotates and scales
// about its own bounds, and keeps the named paint layers of the renderer.
//
// Geometry is kept as points with one type byte each (wa_path_data.h); the
// Qt path for painting comes from handle(). Every operation reports success
// as a Boolean and leaves the path unchanged when it fails.
//
// Figures: an open-figure add (line, lines, Bézier(s), arc, curve, wave)
// continues the current figure while that is open, joined by a straight
// segment when it starts elsewhere; shapes (rectangle, ellipse, pie,
// polygon, string) always start figures of their own. The start-new-marker
// flag of an add sets a marker after what was added and makes the next add
// start a new figure, so that each marked add is one sub-path and one figure.
//
// Measurement fills caches even through const calls, so one object is not
// for use from several threads at once. A copy shares its paint layers.
#include "wordart/wa_path_brushes.h"
#include "wordart/wa_path_data.h"

#include <QByteArray>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <optional>
#include <vector>

namespace vtl::wordart {

class clsWApath {
 public:
  clsWApath() = default;

  // --- Add operations (each creates the path when there is none) ---
  bool Append_Arc(float x, float y, float width, float height, float startAngle, float sweepAngle,
                  bool startNewMarker = false);
  bool Append_Bezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                     bool startNewMarker = false);
  // A chain of 3n + 1 points.
  bool Append_BeziersPTR(const QPointF* points, int count, bool startNewMarker = false);
  // A cardinal spline through at least 2 points.
  bool Append_CurvePTR(const QPointF* points, int count, float tension = 0.5f,
                       bool startNewMarker = false);
  bool Append_Ellipse(float x, float y, float width, float height, bool startNewMarker = false);
  bool Append_Line(float x1, float y1, float x2, float y2, bool startNewMarker = false);
  bool Append_LinesPTR(const QPointF* points, int count, bool startNewMarker = false);
  // Appends the figures of another path; with connect set, its first figure
  // continues the current open figure. Ignored (false) below 2 points.
  bool Append_Path(const WAPathData& other, bool connect, bool startNewMarker = false);
  bool Append_Path(const QPainterPath& other, bool connect, bool startNewMarker = false);
  bool Append_Pie(float x, float y, float width, float height, float startAngle, float sweepAngle,
                  bool startNewMarker = false);
  bool Append_PolygonPTR(const QPointF* points, int count, bool startNewMarker = false);
  bool Append_Rectangle(float x, float y, float width, float height, bool startNewMarker = false);
  bool Append_Wave(float x1, float y1, float x2, float y2, int crestHeight, int waveCount,
                   bool startNewMarker = false);
  // The outlines of text whose first line's top-left is at (x, y); fontStyle:
  // bold 1, italic 2, underline 4, strikeout 8. With startNewMarker each
  // glyph (character cluster) that has an outline is a sub-path of its own.
  bool Append_String(float x, float y, const QString& text, const QString& fontFamily,
                     float emSize, int fontStyle, bool startNewMarker = false);
  // Closes the current figure, or with closeAll every open figure.
  bool ClosePath(bool closeAll);
  // The next add starts a new figure.
  void StartFigure();

  // --- Whole path ---
  // Empties the path (or creates it) with fill mode 0 alternate, else
  // winding; drops caches and the world transform; Angle 0, scales 1.
  void Reset(int fillType = 0);
  // Deletes the path, every cache, the brush list and all flags.
  void Clear();
  bool HasPath() const { return m_hasPath; }
  // The whole path (index 0) or the marker-delimited sub-path of a 1-based
  // index; with transformed set the world transform is applied to the copy.
  // An index out of range gives an empty path.
  WAPathData ClonePath(int subPathIndex = 0, bool transformed = false) const;
  void ClearMarkers();
  int MarkerCount() const;
  int FigureCount() const;
  int PointCount() const { return m_data.size(); }
  const WAPathData& data() const { return m_data; }
  const QPainterPath& handle() const;
  WAFillMode FillMode() const { return m_data.fillMode; }

  // --- Measurement ---
  // Parameter step for sampling curves, 0.001 to 0.5; other values ignored.
  float CurveMeasurementPrecision() const { return m_precision; }
  void SetCurveMeasurementPrecision(float step);
  // Keeps the length tables across changes of the path.
  bool CachePathPoints() const { return m_cachePathPoints; }
  void SetCachePathPoints(bool on) { m_cachePathPoints = on; }
  // Arc length of a 1-based figure; 0 for a missing or empty figure.
  float Length(int figure) const;
  // The point at an arc length along a 1-based figure: the figure's first
  // point at distance <= 0, its last point at distance >= its length. None
  // for a missing figure or one of zero length.
  std::optional<QPointF> NavigatePath(float distance, int figure, bool transformed = false) const;
  std::optional<QPointF> GetFirstDisplayPoint(int figure) const;
  std::optional<QPointF> GetLastDisplayPoint(int figure) const;

  // --- Warp ---
  // Maps every point from the source quad onto the destination quad (4
  // points each: TL, TR, BL, BR with pointOrder 1, else TL, TR, BR, BL);
  // warpStyle 1 perspective, 0 bilinear. The result has the winding fill
  // mode. False, and nothing changes, when the system is singular or a point
  // would map to infinity.
  bool WarpPath_PTR(const QPointF* source, const QPointF* destination, int warpStyle,
                    int pointOrder);

  // --- World transform ---
  float Angle() const { return m_angle; }
  void SetAngle(float degrees);  // kept as its remainder modulo 360
  float ScaleX() const { return m_scaleX; }
  void SetScaleX(float scale);
  float ScaleY() const { return m_scaleY; }
  void SetScaleY(float scale);
  // Rotation and scales about the centre of the path's bounds.
  QTransform WorldTransform() const;
  void OverrideWorldTransform(float m11, float m12, float m21, float m22, float dx, float dy);
  void OverrideWorldTransformReset();
  bool HasOverrideTransform() const { return m_override.has_value(); }
  // For rasterising: the override transform, which it removes (it is used
  // once), or the world transform when none is set.
  QTransform TakeRasterTransform();
  // Multiplies the points by the world transform; Angle 0, scales 1.
  bool ApplyTransformations();

  // --- Bounds and placement ---
  // Left, top, width, height of the whole path (index -1 or 0) or of a
  // 1-based marker-delimited sub-path; with outline set, of the filled
  // outline (winding, curves flattened at 3.0); with transformed set, after
  // the world transform. Empty when there is nothing.
  QRectF GetBoundingBox(int subPathIndex = 0, bool outline = false, bool transformed = false) const;
  // Bounds before the world transform of the whole path (0) or a 1-based figure.
  float RawLeft(int figure = 0) const;
  float RawTop(int figure = 0) const;
  float RawWidth(int figure = 0) const;
  float RawHeight(int figure = 0) const;
  float DisplayLeft() const;
  float DisplayTop() const;
  float DisplayWidth() const;
  float DisplayHeight() const;
  // Places the top-left corner (or the centre) of the bounds at (x, y).
  bool Move(float x, float y, bool onCentre = false);
  bool Offset(float dx, float dy);
  // Whether (x, y) lies inside the filled path as displayed.
  bool IsMouseOverPath(float x, float y) const;

  // --- Path data ---
  WAPathData GetPathData_PTR() const { return m_data; }
  // The points and types as bytes (see wa_path_export.h).
  QByteArray ExportPath() const;
  // Builds the path from exported bytes or from points and types; refuses
  // (false, path unchanged) data that is not a well-formed path.
  bool ImportPath(const QByteArray& bytes);
  bool ImportPath(const WAPathData& data);

  // --- Named paint layers ---
  WABrushPtr Brush(const QString& name) { return m_brushes.Brush(name); }
  void SetBrush(const QString& name, WABrushPtr brush) { m_brushes.SetBrush(name, std::move(brush)); }
  bool BrushZOrder(const QString& name, bool toStart) { return m_brushes.BrushZOrder(name, toStart); }
  int BrushCount() const { return m_brushes.BrushCount(); }
  QStringList BrushKeys() const { return m_brushes.BrushKeys(); }
  WABrushList& Brushes() { return m_brushes; }
  const WABrushList& Brushes() const { return m_brushes; }

 private:
  struct Segment {
    QPointF p[4];  // a straight segment uses p[0] and p[3]
    bool curve = false;
    std::vector<double> cumulative;  // entry k: length up to sample k (entry 0 is 0)
    double length = 0;
  };
  struct FigureTable {
    QPointF first, last;
    std::vector<Segment> segments;
    double length = 0;
  };

  void ensurePath();
  void changed();
  bool currentFigureOpen() const;
  // Adds points to the current open figure (or starts one); types after the
  // first are given by kind.
  void appendOpen(const std::vector<QPointF>& points, std::uint8_t kind);
  // Adds a figure of its own.
  void appendFigure(const WAPathData& figure);
  bool finishAdd(bool startNewMarker);
  const FigureTable* table(int figure) const;
  QRectF figureBounds(int figure) const;

  WAPathData m_data;
  bool m_hasPath = false;
  bool m_newFigure = true;
  float m_precision = 0.02f;
  bool m_cachePathPoints = false;
  float m_angle = 0;
  float m_scaleX = 1;
  float m_scaleY = 1;
  std::optional<QTransform> m_override;
  WABrushList m_brushes;

  mutable std::optional<QPainterPath> m_painterPath;
  mutable std::vector<std::optional<FigureTable>> m_tables;
  mutable std::optional<QTransform> m_worldTransform;
};

}  // namespace vtl::wordart
