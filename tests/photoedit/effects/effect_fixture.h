#pragma once
// Small pictures for the effect tests and the measures they are judged by.
#include <QColor>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>

namespace vtl::test {

// A small "photo": a sky-to-ground gradient, a skin-coloured face with fine
// noise, a dark figure with a sharp edge and a saturated red and blue patch.
inline QImage EffectTestPhoto(int width = 120, int height = 80) {
  QImage photo(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int sky = 255 * y / height;
      photo.setPixel(x, y, qRgb(90 + sky / 3, 140 + sky / 4, 220 - sky / 2));
    }
  }
  QPainter p(&photo);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 20, 25));
  p.drawRect(QRectF(width * 0.05, height * 0.45, width * 0.2, height * 0.5));
  p.setBrush(QColor(200, 30, 30));
  p.drawRect(QRectF(width * 0.7, height * 0.1, width * 0.12, height * 0.25));
  p.setBrush(QColor(30, 40, 200));
  p.drawRect(QRectF(width * 0.84, height * 0.1, width * 0.12, height * 0.25));
  p.end();
  // The face: skin with a fixed pattern of small blemishes.
  const QRect face(width * 35 / 100, height * 30 / 100, width * 25 / 100, height * 45 / 100);
  for (int y = face.top(); y <= face.bottom(); ++y) {
    for (int x = face.left(); x <= face.right(); ++x) {
      const int n = ((x * 7 + y * 13) % 5 - 2) * 6;
      photo.setPixel(x, y, qRgb(225 + n / 2, 175 + n, 150 + n));
    }
  }
  return photo;
}

inline QRect FaceRect(const QImage& photo) {
  const int w = photo.width(), h = photo.height();
  return QRect(w * 35 / 100 + 2, h * 30 / 100 + 2, w * 25 / 100 - 4, h * 45 / 100 - 4);
}

struct ChannelStats {
  double mean[3] = {0, 0, 0};  // red, green, blue
  double deviation[3] = {0, 0, 0};
  double luma() const { return 0.299 * mean[0] + 0.587 * mean[1] + 0.114 * mean[2]; }
};

inline ChannelStats Stats(const QImage& picture, QRect area = {}) {
  if (area.isNull()) area = picture.rect();
  ChannelStats s;
  double sum[3] = {0, 0, 0}, square[3] = {0, 0, 0};
  const double n = double(area.width()) * area.height();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = picture.pixel(x, y);
      const int c[3] = {qRed(p), qGreen(p), qBlue(p)};
      for (int i = 0; i < 3; ++i) {
        sum[i] += c[i];
        square[i] += double(c[i]) * c[i];
      }
    }
  }
  for (int i = 0; i < 3; ++i) {
    s.mean[i] = sum[i] / n;
    s.deviation[i] = std::sqrt(std::max(0.0, square[i] / n - s.mean[i] * s.mean[i]));
  }
  return s;
}

// Mean absolute difference of the colour channels of two pictures of one size.
inline double MeanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  }
  return sum / (3.0 * a.width() * a.height());
}

// The same pixels, whatever the two pictures' formats.
inline bool SamePixels(const QImage& a, const QImage& b) {
  return a.size() == b.size() &&
         a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace vtl::test
