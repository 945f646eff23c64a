/*
 * Checks how EXIF date strings are parsed, and which date text a photo gets when it is loaded
 * alone or with others. With several files the text is colon-separated and falls back to the file
 * date. With one file it is dashed and taken from EXIF only.
 */
#include "jobs/photo_date.h"

#include <gtest/gtest.h>

using namespace vtl::jobs;

// Missing seconds, or a missing time, become zero. All-zero dates, blank fields, a month of 13 and
// an empty string all give an invalid QDateTime.
TEST(PhotoDate, ExifDates) {
  struct Case { const char* value; const char* parsed; };
  const Case cases[] = {
      {"2021:03:04 05:06:07", "2021-03-04T05:06:07"},
      {"2021:03:04", "2021-03-04T00:00:00"},
      {"2021-03-04 05:06", "2021-03-04T05:06:00"},
      {"0000:00:00 00:00:00", ""},
      {"    :  :     :  :  ", ""},
      {"2021:13:04 05:06:07", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    const QDateTime parsed = ParseExifDateTime(QString::fromLatin1(c.value));
    // An invalid result is turned into an empty QString, so it compares equal to the "" cases.
    EXPECT_EQ(parsed.isValid() ? parsed.toString(Qt::ISODate) : QString(), c.parsed) << c.value;
  }
}

TEST(PhotoDate, OneFileAndSeveralFiles) {
  const QDateTime fileDate(QDate(2019, 12, 31), QTime(23, 0));
  struct Case { const char* exif; bool several; const char* text; };
  const Case cases[] = {
      {"2021:03:04 05:06:07", false, "2021-03-04"},
      {"2021:03:04 05:06:07", true, "2021:03:04"},
      {"", true, "2019:12:31"},                      // the file's creation date
      {"0000:00:00 00:00:00", true, "2019:12:31"},
      {"", false, ""},                               // one file: the EXIF value only
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PhotoDateText(QString::fromLatin1(c.exif), fileDate, c.several), c.text)
        << c.exif << " " << c.several;
  }
  // When there is no EXIF value and the file date is null, even the several-files form has no
  // fallback and gives "".
  EXPECT_EQ(PhotoDateText({}, {}, true), "");
}
