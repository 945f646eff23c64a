/*
 * Parses EXIF date strings and builds the date text shown in the list; the text format depends on
 * whether the dialog returned one file or several.
 */
#include "jobs/photo_date.h"

#include <QRegularExpression>

namespace vtl::jobs {

QDateTime ParseExifDateTime(const QString& value) {
  // Separators may be mixed, as in "2021-05/03"; the time may follow a space or a "T" and may lack
  // seconds. Text after a match is ignored, since there is no end anchor.
  static const QRegularExpression pattern(QStringLiteral(
      R"(^\s*(\d{4})[:\-/](\d{2})[:\-/](\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2}))?)?)"));
  const QRegularExpressionMatch match = pattern.match(value);
  if (!match.hasMatch()) return {};
  const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
  // Zero dates such as "0000:00:00" fail here, so the whole result is invalid.
  if (!date.isValid()) return {};
  QTime time(0, 0);
  if (match.hasCaptured(4)) {
    time = QTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    // An impossible time, such as hour 25, keeps the date at midnight instead of discarding it.
    if (!time.isValid()) time = QTime(0, 0);
  }
  return QDateTime(date, time);
}

QString PhotoDateText(const QString& exifDateTimeOriginal, const QDateTime& fileDate,
                      bool severalFiles) {
  const QDateTime shot = ParseExifDateTime(exifDateTimeOriginal);
  // With one file there is no fallback to the file date.
  if (!severalFiles) return shot.isValid() ? shot.toString(QStringLiteral("yyyy-MM-dd")) : QString();
  const QDateTime date = shot.isValid() ? shot : fileDate;
  return date.isValid() ? date.toString(QStringLiteral("yyyy:MM:dd")) : QString();
}

}  // namespace vtl::jobs
