#include "editor/album_check.h"

#include "canvas/photo_decode_ahead.h"
#include "editor/album_open.h"
#include "editor/page_file.h"
#include "editor/page_strip.h"
#include "editor/spreads.h"
#include "editor/used_files.h"
#include "platform/stored_path.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

namespace vtl::editor {
namespace {

const QString kOk = QStringLiteral("OK");

// The check text without the finding of an earlier check, which is only
// ever the whole text or its last item.
QString withoutMissingPhoto(const QString& text) {
  const QString missing = QString::fromUtf8(kMissingPhotoCheck);
  if (text == missing) return kOk;
  if (text.endsWith(QLatin1Char(',') + missing)) return text.chopped(missing.size() + 1);
  return text;
}

// True when a name of the list is not a file in the image folder. A name
// that is not a plain file name cannot be one.
bool hasMissingPhoto(const AlbumSession& s, const QString& usedFiles) {
  if (!usedFiles.contains(QLatin1Char('*'))) return false;
  for (const QString& part : usedFiles.split(QLatin1Char('*'))) {
    if (part.trimmed().isEmpty()) continue;
    if (!platform::isPlainFileName(part) ||
        !QFileInfo(s.imageFolder() + QLatin1Char('/') + part).isFile()) {
      return true;
    }
  }
  return false;
}

// What reading a spread's page file found.
struct PageReading {
  bool readable = true;
  QString checkText;  // of the page read, when it was asked for
};

// Reads the page file of every spread but the open one as opening it would,
// in parallel (a page decode is the costly part of the check), results in
// spread order. A spread whose text says its page was unreadable also gets
// the text of the page read, so that a page readable again clears it. The
// spreads go to the pool in groups, so that progress and cancel are seen
// between groups on the calling thread. Empty when cancelled.
std::vector<PageReading> readPages(const AlbumSession& s, int count, platform::Progress* progress) {
  const QString damaged = QString::fromUtf8(kDamagedPageFileCheck);
  const auto read = [&](int k) {
    PageReading reading;
    if (k == s.currentSpread) return reading;
    const std::optional<canvas::LayeredImage> page = ReadPageFile(SafePageFilePath(s, k));
    reading.readable = page.has_value();
    if (page && s.record.Pages[k].CheckResult == damaged) {
      reading.checkText = ComputeCheckResult(*page, k);
    }
    return reading;
  };
  const int group = progress ? std::max(2, 2 * canvas::pixelPool().maxThreadCount()) : std::max(count, 1);
  std::vector<PageReading> readings;
  readings.reserve(count);
  for (int first = 0; first < count; first += group) {
    if (progress && progress->cancelRequested()) return {};
    QList<int> spreads;
    for (int k = first; k < std::min(count, first + group); ++k) spreads << k;
    const QList<PageReading> some =
        QtConcurrent::blockingMapped<QList<PageReading>>(&canvas::pixelPool(), spreads, read);
    readings.insert(readings.end(), some.begin(), some.end());
    if (progress) progress->setPercent(static_cast<int>(readings.size() * 100 / count));
  }
  return readings;
}

}  // namespace

QString AlbumCheckHeader() {
  return QStringLiteral("您的相册有以下问题需要解决\n单击项目可以跳转到相关页面，直接进行修改");
}

QString CheckTextForDisplay(const QString& stored) {
  QStringList items = stored.split(QLatin1Char(','));
  items.removeIf([](const QString& item) { return item.trimmed().isEmpty(); });
  return items.join(QLatin1Char(','));
}

AlbumCheck CheckAlbum(AlbumSession& s, platform::Progress* progress) {
  AlbumCheck check;
  const QString damaged = QString::fromUtf8(kDamagedPageFileCheck);
  const int count = std::min(std::max(0, s.record.PageCount), static_cast<int>(s.record.Pages.size()));
  if (s.currentSpread >= 0 && s.currentSpread < count) {
    album::SpreadEntry& open = s.record.Pages[s.currentSpread];
    open.UsedFiles = UsedFilesOfCanvas(s.canvas);
    // A blank canvas shown for a page that could not be read is no blank page.
    open.CheckResult = s.currentPageUnreadable ? damaged : ComputeCheckResult(s);
  }
  const std::vector<PageReading> pages = readPages(s, count, progress);
  if (static_cast<int>(pages.size()) != count) {
    check.passed = false;
    check.cancelled = true;
    return check;
  }
  for (int k = 0; k < count; ++k) {
    album::SpreadEntry& entry = s.record.Pages[k];
    if (!pages[k].readable) {
      entry.CheckResult = damaged;
    } else if (!pages[k].checkText.isEmpty()) {
      entry.CheckResult = pages[k].checkText;
    }
    QString text = withoutMissingPhoto(entry.CheckResult);
    if (hasMissingPhoto(s, entry.UsedFiles)) {
      const QString missing = QString::fromUtf8(kMissingPhotoCheck);
      text = text == kOk ? missing : text + QLatin1Char(',') + missing;
    }
    entry.CheckResult = text;
    if (text == kOk) continue;
    check.passed = false;
    check.rows.push_back({album::SpreadCaption(k), text, k});
  }
  return check;
}

bool ClickCheckRow(AlbumSession& s, const AlbumCheckRow& row) {
  return SelectSpread(s, row.spread);
}

}  // namespace vtl::editor
