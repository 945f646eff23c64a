/*
 * Writes and reads the star-delimited used-photo list: UsedFilesOfCanvas builds it from frames 1
 * to FrameCount, and UsedFileNames splits it back by pairing stars from left to right.
 */
#include "editor/used_files.h"

#include "editor/frames.h"

namespace vtl::editor {

QString UsedFileEntry(const QString& fileName) {
  return QLatin1Char('*') + fileName + QLatin1Char('*');
}

QString UsedFilesOfCanvas(const canvas::LayeredImage& image) {
  QString list;
  const int count = FrameCount(image);
  for (int n = 1; n <= count; ++n) {
    const QString file = PhotoOfFrame(ReadFrame(image, n).photoReference(), QStringLiteral("FILE"));
    if (!file.isEmpty()) list += UsedFileEntry(file);
  }
  return list;
}

QStringList UsedFileNames(const QString& usedFiles) {
  QStringList names;
  qsizetype from = 0;
  while (true) {
    // Stars pair in order: "*a**b*" gives a (stars 0 and 2) then b (stars 3 and 5); an empty pair
    // is skipped, and a star with no partner ends the scan.
    const qsizetype open = usedFiles.indexOf(QLatin1Char('*'), from);
    if (open < 0) break;
    const qsizetype close = usedFiles.indexOf(QLatin1Char('*'), open + 1);
    if (close < 0) break;
    if (close > open + 1) names << usedFiles.mid(open + 1, close - open - 1);
    from = close + 1;
  }
  return names;
}

bool IsFileUsed(const QString& usedFiles, const QString& fileName) {
  return !fileName.isEmpty() && UsedFileNames(usedFiles).contains(fileName);
}

}  // namespace vtl::editor
