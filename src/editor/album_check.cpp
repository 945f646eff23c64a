#include "editor/album_check.h"

#include "editor/page_file.h"
#include "editor/page_strip.h"
#include "editor/used_files.h"
#include "platform/stored_path.h"

#include <QFileInfo>
#include <QStringList>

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

}  // namespace

QString AlbumCheckHeader() {
  return QStringLiteral("您的相册有以下问题需要解决\n单击项目可以跳转到相关页面，直接进行修改");
}

AlbumCheck CheckAlbum(AlbumSession& s) {
  AlbumCheck check;
  const int count = std::min(std::max(0, s.record.PageCount), static_cast<int>(s.record.Pages.size()));
  if (s.currentSpread >= 0 && s.currentSpread < count) {
    album::SpreadEntry& open = s.record.Pages[s.currentSpread];
    open.UsedFiles = UsedFilesOfCanvas(s.canvas);
    open.CheckResult = ComputeCheckResult(s);
  }
  for (int k = 0; k < count; ++k) {
    album::SpreadEntry& entry = s.record.Pages[k];
    QString text = withoutMissingPhoto(entry.CheckResult);
    if (hasMissingPhoto(s, entry.UsedFiles)) {
      const QString missing = QString::fromUtf8(kMissingPhotoCheck);
      text = text == kOk ? missing : text + QLatin1Char(',') + missing;
    }
    entry.CheckResult = text;
    if (text == kOk) continue;
    check.passed = false;
    const QString caption = k < static_cast<int>(s.strip.size()) && !s.strip[k].caption.isEmpty()
                                ? s.strip[k].caption
                                : album::SpreadCaption(k);
    check.rows.push_back({caption, text, k});
  }
  return check;
}

bool ClickCheckRow(AlbumSession& s, const AlbumCheckRow& row) {
  return SelectSpread(s, row.spread);
}

}  // namespace vtl::editor
