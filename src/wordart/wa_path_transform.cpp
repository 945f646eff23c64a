// clsWApath: rotation and scales, the world transform and its override.
#include "wordart/wa_path.h"

#include <cmath>
#include <numbers>

namespace vtl::wordart {

// Angles and scales only drop the cached transform; points are changed only by
// ApplyTransformations.
void clsWApath::SetAngle(float degrees) {
  if (!std::isfinite(degrees)) return;  // a NaN would poison every mapped point
  // fmod keeps the sign: 450 becomes 90 and -450 becomes -90.
  m_angle = std::fmod(degrees, 360.0f);
  // Dropping the cached transform makes the next WorldTransform() rebuild it from the new values.
  m_worldTransform.reset();
}

void clsWApath::SetScaleX(float scale) {
  if (!std::isfinite(scale)) return;
  m_scaleX = scale;
  m_worldTransform.reset();
}

void clsWApath::SetScaleY(float scale) {
  if (!std::isfinite(scale)) return;
  m_scaleY = scale;
  m_worldTransform.reset();
}

QTransform clsWApath::WorldTransform() const {
  if (m_worldTransform) return *m_worldTransform;
  QTransform transform;
  // With no rotation and unit scales the identity is kept and the bounds are never computed.
  if (m_angle != 0 || m_scaleX != 1 || m_scaleY != 1) {
    const double theta = m_angle * std::numbers::pi / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    const double m11 = c * m_scaleX, m12 = s * m_scaleX;
    const double m21 = -s * m_scaleY, m22 = c * m_scaleY;
    // About the centre of the bounds, so that turning or scaling keeps the
    // path where it is.
    const QPointF centre = RangeBounds(m_data, {0, m_data.size()}).center();
    // The offsets make the centre map to itself: e.g. a 180 degree turn about (10, 20) gives m11 =
    // m22 = -1 and offsets (20, 40).
    const double dx = centre.x() - (m11 * centre.x() + m21 * centre.y());
    const double dy = centre.y() - (m12 * centre.x() + m22 * centre.y());
    transform = QTransform(m11, m12, m21, m22, dx, dy);
  }
  m_worldTransform = transform;
  return transform;
}

void clsWApath::OverrideWorldTransform(float m11, float m12, float m21, float m22, float dx,
                                       float dy) {
  m_override = QTransform(m11, m12, m21, m22, dx, dy);
}

void clsWApath::OverrideWorldTransformReset() { m_override.reset(); }

// An override serves one call only; afterwards this falls back to the world transform until
// another override is set.
QTransform clsWApath::TakeRasterTransform() {
  if (!m_override) return WorldTransform();
  const QTransform once = *m_override;
  m_override.reset();
  return once;
}

bool clsWApath::ApplyTransformations() {
  if (!m_hasPath) return false;
  const QTransform transform = WorldTransform();
  // The points take the transform over, so angle and scales return to neutral and the displayed
  // shape is unchanged.
  for (QPointF& point : m_data.points) point = transform.map(point);
  m_angle = 0;
  m_scaleX = m_scaleY = 1;
  changed();
  return true;
}

}  // namespace vtl::wordart
