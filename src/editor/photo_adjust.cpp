/*
 * Pure picture operations on QImage. Direct pixel access first goes through straight32, so each
 * pixel is read as an unpremultiplied 0xAARRGGBB value. Automatic levels builds per-channel lookup
 * tables from a histogram, and the skin tone builds one curve for all three channels. Both apply
 * their tables through ApplyChannelTables. RotatePhoto reduces any angle to whole quarter turns
 * with QuarterTurns.
 */
#include "editor/photo_adjust.h"

#include "platform/rounding.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace vtl::editor {
namespace {

// A 32-bit picture whose pixels can be read as 0xAARRGGBB without
// premultiplication.
QImage straight32(const QImage& picture) {
  const QImage::Format format =
      picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  // A picture already in the wanted format is returned without conversion.
  return picture.format() == format ? picture : picture.convertToFormat(format);
}

}  // namespace

int QuarterTurns(int degrees) {
  // C++ `%` keeps the sign: -450 % 360 = -90, giving -1 quarter, which wraps to 3. 135 gives 1.5,
  // which rounds to 2, and 45 gives 0.5, which rounds to 0.
  const int quarters = platform::roundHalfEven((degrees % 360) / 90.0);
  return ((quarters % 4) + 4) % 4;
}

QImage RotatePhoto(const QImage& picture, int degrees) {
  const int quarters = QuarterTurns(degrees);
  // A null picture or no turn returns the input unchanged.
  if (quarters == 0 || picture.isNull()) return picture;
  // QTransform turns clockwise on screen for a positive angle (y grows down).
  return picture.transformed(QTransform().rotate(-90.0 * quarters));
}

QImage MirrorPhoto(const QImage& picture) { return picture.mirrored(true, false); }

QImage FlipPhoto(const QImage& picture) { return picture.mirrored(false, true); }

ChannelTables AutoColourLevelTables(const QImage& picture, int blackClip, int whiteClip) {
  ChannelTables tables{};
  // The tables start as identity, so a null picture or a flat channel maps every value to itself.
  for (auto& table : tables) {
    for (int v = 0; v < 256; ++v) table[v] = static_cast<std::uint8_t>(v);
  }
  if (picture.isNull()) return tables;
  const QImage image = straight32(picture);
  std::array<std::array<qint64, 256>, 3> histogram{};
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      ++histogram[0][qRed(row[x])];
      ++histogram[1][qGreen(row[x])];
      ++histogram[2][qBlue(row[x])];
    }
  }
  const qint64 total = static_cast<qint64>(image.width()) * image.height();
  // Example: 1000 x 1000 pixels with clip 5 allow 5000 pixels at each end. A negative clip counts
  // as 0.
  const double blackLimit = total * std::max(0, blackClip) / 1000.0;
  const double whiteLimit = total * std::max(0, whiteClip) / 1000.0;
  for (int c = 0; c < 3; ++c) {
    int low = 0;
    // The low level is the first value where the running count passes the limit, capped at 255.
    // With limit 0 it is the darkest value present.
    for (qint64 below = 0; low < 255; ++low) {
      below += histogram[c][low];
      if (below > blackLimit) break;
    }
    int high = 255;
    for (qint64 above = 0; high > 0; --high) {
      above += histogram[c][high];
      if (above > whiteLimit) break;
    }
    if (high <= low) continue;  // a flat channel has nothing to stretch
    for (int v = 0; v < 256; ++v) {
      // Example: low 20 and high 230 map 125 to 127.5, which lround takes to 128. Values below low
      // clamp to 0 and values above high to 255.
      const double stretched = (v - low) * 255.0 / (high - low);
      tables[c][v] = static_cast<std::uint8_t>(std::clamp(std::lround(stretched), 0L, 255L));
    }
  }
  return tables;
}

QImage AutoColourLevels(const QImage& picture, int blackClip, int whiteClip) {
  if (picture.isNull()) return picture;
  return ApplyChannelTables(picture, AutoColourLevelTables(picture, blackClip, whiteClip));
}

std::array<std::uint8_t, 256> SkinToneCurve(int lift, int at) {
  std::array<std::uint8_t, 256> curve{};
  for (int v = 0; v < 256; ++v) curve[v] = static_cast<std::uint8_t>(v);
  // A knot at 0 or 255 or beyond would give a segment of zero width, so the identity curve is
  // returned instead.
  if (at <= 0 || at >= 255) return curve;
  lift = std::clamp(lift, 0, 255);
  const double xs[3] = {0.0, double(at), 255.0};
  const double ys[3] = {0.0, double(lift), 255.0};
  const double h0 = xs[1] - xs[0], h1 = xs[2] - xs[1];
  const double d0 = (ys[1] - ys[0]) / h0, d1 = (ys[2] - ys[1]) / h1;
  // Slopes after Fritsch and Carlson: a weighted harmonic mean inside, a
  // shape-preserving three-point estimate at the ends; the curve cannot fall.
  double m[3];
  // With lift 130 at 100, the secants are d0 = 1.3 and d1 = 125/155, about 0.81, and the knot
  // slope comes to about 1.01. If either secant is not positive, the slope is 0.
  m[1] = (d0 > 0 && d1 > 0) ? (3 * (h0 + h1)) / ((2 * h1 + h0) / d0 + (h1 + 2 * h0) / d1) : 0.0;
  auto endSlope = [](double hNear, double hFar, double dNear, double dFar) {
    double slope = ((2 * hNear + hFar) * dNear - hNear * dFar) / (hNear + hFar);
    // An end slope whose sign is against its secant is set to 0. Where the two secants differ in
    // sign, it is capped at three times the near secant.
    if (slope * dNear <= 0) return 0.0;
    if (dNear * dFar <= 0 && std::abs(slope) > 3 * std::abs(dNear)) return 3 * dNear;
    return slope;
  };
  // For the defaults, m0 is about 1.49 and m2 about 0.51.
  m[0] = endSlope(h0, h1, d0, d1);
  m[2] = endSlope(h1, h0, d1, d0);
  for (int v = 0; v < 256; ++v) {
    // Values below `at` use the first segment. At v = at, t = 0 on the second segment, which gives
    // exactly `lift`.
    const int k = v < at ? 0 : 1;
    const double h = xs[k + 1] - xs[k];
    const double t = (v - xs[k]) / h;
    const double t2 = t * t, t3 = t2 * t;
    const double value = (2 * t3 - 3 * t2 + 1) * ys[k] + (t3 - 2 * t2 + t) * h * m[k] +
                         (-2 * t3 + 3 * t2) * ys[k + 1] + (t3 - t2) * h * m[k + 1];
    curve[v] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
  }
  return curve;
}

QImage ApplySkinTone(const QImage& picture) {
  if (picture.isNull()) return picture;
  const auto curve = SkinToneCurve();
  return ApplyChannelTables(picture, ChannelTables{curve, curve, curve});
}

QImage ApplyChannelTables(const QImage& picture, const ChannelTables& tables) {
  QImage image = straight32(picture);
  for (int y = 0; y < image.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = row[x];
      // Alpha passes through untouched, and each colour channel is looked up in its own table.
      row[x] = qRgba(tables[0][qRed(p)], tables[1][qGreen(p)], tables[2][qBlue(p)], qAlpha(p));
    }
  }
  return image;
}

}  // namespace vtl::editor
