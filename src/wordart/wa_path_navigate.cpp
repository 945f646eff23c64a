// clsWApath: arc length and the point at a distance along a figure.
//
// Every segment is sampled at t = k * step (the last sample at t = 1 exactly)
// and the distances between samples are summed into a cumulative table per
// segment; tables are built once per figure and kept until the path or the
// step changes. A point at a distance interpolates the parameter between the
// two samples around it and evaluates the segment there.
#include "wordart/wa_path.h"

#include "platform/rounding.h"

#include <algorithm>
#include <cmath>

namespace vtl::wordart {

namespace {

QPointF evaluate(const QPointF* p, bool curve, double t) {
  if (!curve) return p[0] + t * (p[3] - p[0]);
  const double u = 1 - t;
  return p[0] * (u * u * u) + p[1] * (3 * t * u * u) + p[2] * (3 * t * t * u) + p[3] * (t * t * t);
}

double distance(const QPointF& a, const QPointF& b) { return std::hypot(b.x() - a.x(), b.y() - a.y()); }

int sampleCount(float step) { return std::max(1, vtl::platform::roundHalfEven(1.0 / step)); }

// The parameter of sample k of n.
double sampleParameter(int k, int n, float step) { return k >= n ? 1.0 : k * double(step); }

}  // namespace

void clsWApath::SetCurveMeasurementPrecision(float step) {
  if (!(step >= 0.001f && step <= 0.5f)) return;
  if (step == m_precision) return;
  m_precision = step;
  m_tables.clear();
}

const clsWApath::FigureTable* clsWApath::table(int figure) const {
  if (figure < 1) return nullptr;
  const size_t index = static_cast<size_t>(figure - 1);
  if (index < m_tables.size() && m_tables[index]) return &*m_tables[index];

  const std::vector<WAPointRange> figures = FigureRanges(m_data);
  if (index >= figures.size()) return nullptr;
  const WAPointRange range = figures[index];

  FigureTable built;
  built.first = m_data.points[range.first];
  built.last = m_data.points[range.end - 1];
  const int n = sampleCount(m_precision);
  for (int i = range.first + 1; i < range.end;) {
    Segment segment;
    segment.p[0] = m_data.points[i - 1];
    if ((m_data.types[i] & kPointTypeMask) == kPointBezier && i + 2 < range.end) {
      segment.curve = true;
      segment.p[1] = m_data.points[i];
      segment.p[2] = m_data.points[i + 1];
      segment.p[3] = m_data.points[i + 2];
      i += 3;
    } else {
      segment.p[3] = m_data.points[i];
      i += 1;
    }
    segment.cumulative.resize(n + 1);
    segment.cumulative[0] = 0;
    QPointF previous = segment.p[0];
    for (int k = 1; k <= n; ++k) {
      const QPointF sample = evaluate(segment.p, segment.curve, sampleParameter(k, n, m_precision));
      segment.cumulative[k] = segment.cumulative[k - 1] + distance(previous, sample);
      previous = sample;
    }
    segment.length = segment.cumulative[n];
    built.length += segment.length;
    built.segments.push_back(std::move(segment));
  }
  if (m_tables.size() < figures.size()) m_tables.resize(figures.size());
  m_tables[index] = std::move(built);
  return &*m_tables[index];
}

float clsWApath::Length(int figure) const {
  const FigureTable* figureTable = table(figure);
  return figureTable ? static_cast<float>(figureTable->length) : 0.0f;
}

std::optional<QPointF> clsWApath::NavigatePath(float distanceAlong, int figure,
                                               bool transformed) const {
  const FigureTable* figureTable = table(figure);
  if (!figureTable || !(figureTable->length > 0) || std::isnan(distanceAlong)) return std::nullopt;

  QPointF point;
  double d = distanceAlong;
  if (d <= 0) {
    point = figureTable->first;
  } else if (distanceAlong >= static_cast<float>(figureTable->length) || d >= figureTable->length) {
    // Callers pass the length as Length() gave it, in single precision.
    point = figureTable->last;
  } else {
    const Segment* segment = &figureTable->segments.back();
    for (const Segment& candidate : figureTable->segments) {
      if (d > candidate.length) {
        d -= candidate.length;
        continue;
      }
      segment = &candidate;
      break;
    }
    const std::vector<double>& L = segment->cumulative;
    const int n = static_cast<int>(L.size()) - 1;
    int k = 1;
    while (k < n && L[k] < d) ++k;
    const double interval = L[k] - L[k - 1];
    const double fraction = interval > 0 ? std::clamp((d - L[k - 1]) / interval, 0.0, 1.0) : 0.0;
    // Interpolated between the parameters of the two samples, so that a
    // last sample pulled to t = 1 stays continuous with its neighbours.
    const double t0 = sampleParameter(k - 1, n, m_precision);
    const double t1 = sampleParameter(k, n, m_precision);
    point = evaluate(segment->p, segment->curve, t0 + fraction * (t1 - t0));
  }
  if (transformed) point = WorldTransform().map(point);
  return point;
}

std::optional<QPointF> clsWApath::GetFirstDisplayPoint(int figure) const {
  return NavigatePath(0, figure, true);
}

std::optional<QPointF> clsWApath::GetLastDisplayPoint(int figure) const {
  const FigureTable* figureTable = table(figure);
  if (!figureTable) return std::nullopt;
  return NavigatePath(static_cast<float>(figureTable->length), figure, true);
}

}  // namespace vtl::wordart
