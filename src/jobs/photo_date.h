#pragma once
// The date shown for a photo in the selection list.
#include <QDateTime>
#include <QString>

namespace vtl::jobs {

// An EXIF date "YYYY:MM:DD HH:MM:SS" (a date alone, or "-" or "/" between its
// parts, is accepted too); invalid for blank or impossible dates such as
// "0000:00:00 00:00:00", which some cameras write.
QDateTime ParseExifDateTime(const QString& value);

// The date text of a photo. When the file dialog returned one file it is the
// EXIF date as "YYYY-MM-DD", or "" when the photo has none. When it returned
// several it is "YYYY:MM:DD", from the EXIF date or, failing that, from the
// file's creation date.
QString PhotoDateText(const QString& exifDateTimeOriginal, const QDateTime& fileDate,
                      bool severalFiles);

}  // namespace vtl::jobs
