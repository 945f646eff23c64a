#pragma once
// Small JPEG photos for the photo-import tests, with the EXIF values cameras
// write: DateTimeOriginal and an embedded thumbnail.
#include "support/jpeg_header.h"
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include "platform/progress.h"

#include <vector>

namespace vtl::test {

// Records what a job reports; asks to cancel once `cancelAfterPercents`
// percentages have been reported (never when negative).
class RecordingProgress : public platform::Progress {
 public:
  explicit RecordingProgress(int cancelAfterPercents = -1) : m_cancelAfter(cancelAfterPercents) {}
  void setPercent(int percent) override { percents.push_back(percent); }
  void setCaption(const QString& text) override { captions << text; }
  bool cancelRequested() const override {
    return m_cancelAfter >= 0 && int(percents.size()) >= m_cancelAfter;
  }
  std::vector<int> percents;
  QStringList captions;

 private:
  int m_cancelAfter;
};

struct PhotoSpec {
  QImage picture;
  QString dateTimeOriginal;  // "YYYY:MM:DD HH:MM:SS"; none when empty
  QImage exifThumbnail;      // none when null
};

// The JPEG bytes of spec.picture (quality 90) with an EXIF block holding the
// given values; no EXIF block at all when both are empty.
QByteArray PhotoBytes(const PhotoSpec& spec);

// Writes PhotoBytes(spec) to `path` (folders created); the path, "" on failure.
QString WritePhotoFile(const QString& path, const PhotoSpec& spec);

// A picture whose quarters are red, green, blue and white (top left, top
// right, bottom left, bottom right), so turns and crops show.
QImage QuarterPicture(QSize size);
// "RGBW"-style letters of the colours at the centres of the four quarters.
QString QuarterLetters(const QImage& picture);

}  // namespace vtl::test
