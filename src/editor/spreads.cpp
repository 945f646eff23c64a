#include "editor/spreads.h"

#include "editor/apply_template.h"
#include "editor/page_file.h"
#include "editor/page_strip.h"
#include "editor/photo_pool.h"
#include "editor/spread_templates.h"
#include "editor/used_files.h"
#include "platform/path_text.h"
#include "platform/rounding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace vtl::editor {

namespace {

QString pageFileName(int n) { return QStringLiteral("page\\%1.pag").arg(n); }

bool isValidSpread(const AlbumSession& s, int index) {
  return index >= 0 && index < static_cast<int>(s.record.Pages.size());
}

void syncPageCount(AlbumSession& s) {
  s.record.PageCount = static_cast<int>(s.record.Pages.size());
}

// Spread i of a new album on the canvas: blank, with its page file name.
void startNewSpread(AlbumSession& s, int i) {
  SetBlankSpread(s);
  s.currentSpread = i;
  album::SpreadEntry& entry = s.record.Pages[i];
  entry.PageFile = QStringLiteral("page\\%1.pag").arg(i);
  entry.UsedFiles.clear();
}

// Templates 2i (left) and 2i + 1 (right) laid out on spread i.
void applySpreadTemplates(AlbumSession& s, int i, const QStringList& templatePaths) {
  for (int side = 0; side < 2; ++side) {
    const int t = 2 * i + side;
    if (t < templatePaths.size()) ApplyTemplate(s, templatePaths[t], side, false);
  }
}

// Queues the decodes of the photos the pool is expected to put into the
// spread on the canvas, then those of spread `next`, laid out on a copy of the
// session (then thrown away) where the photos expected on the canvas already
// count as used. The pool works on the next spread while this one waits for
// its last photo and is saved.
void decodeSpreadPhotosAhead(const AlbumSession& s, int next, const QStringList& templatePaths,
                             bool applyTemplates, canvas::PhotoDecodeAhead& ahead) {
  const std::vector<PlannedFramePhoto> plan = PlanEmptyFrames(s);
  for (const PlannedFramePhoto& photo : plan) {
    if (photo.decodeSize) ahead.add(photo.path, *photo.decodeSize);
  }
  if (next >= s.record.PageCount || s.currentSpread < 0) return;
  AlbumSession copy = s;
  QString used = UsedFilesOfCanvas(s.canvas);
  for (const PlannedFramePhoto& photo : plan) used += UsedFileEntry(QFileInfo(photo.path).fileName());
  copy.record.Pages[s.currentSpread].UsedFiles = used;
  startNewSpread(copy, next);
  if (applyTemplates) applySpreadTemplates(copy, next, templatePaths);
  DecodeFramePhotosAhead(copy, ahead);
}

}  // namespace

int NextPageFileNumber(const AlbumSession& s) {
  // A spread whose page file is missing (say its first save failed) still owns
  // its name: handing it out again would put two spreads in one file.
  QSet<QString> taken;
  for (const album::SpreadEntry& entry : s.record.Pages) taken.insert(entry.PageFile.toLower());
  for (int n = 1;; ++n) {
    if (taken.contains(pageFileName(n).toLower())) continue;
    if (!QFileInfo::exists(s.pageFolder() + QStringLiteral("/%1.pag").arg(n))) return n;
  }
}

QString SafePageFilePath(const AlbumSession& s, int spread) {
  const QString path = s.pageFilePath(spread);
  if (path.isEmpty() || s.albumFolder.isEmpty()) return {};
  const QString folder = QDir::cleanPath(s.albumFolder) + QLatin1Char('/');
  const QString clean = QDir::cleanPath(path);
  return clean.startsWith(folder) ? clean : QString();
}

bool AddSpread(AlbumSession& s, const SaveAlbumFileFn& saveAlbumFile,
               const LayOutSpread& layOut) {
  const int previous = isValidSpread(s, s.currentSpread) ? s.currentSpread : -1;
  // Leaving an open spread unsaved would lose its edits when the canvas is cleared.
  if (previous >= 0 && !SavePageFile(s, SafePageFilePath(s, previous))) return false;

  album::SpreadEntry entry;
  entry.PageFile = pageFileName(NextPageFileNumber(s));
  const int index = previous >= 0 ? previous + 1 : static_cast<int>(s.record.Pages.size());
  s.record.Pages.insert(s.record.Pages.begin() + index, entry);
  syncPageCount(s);
  const bool hasStripItem = index <= static_cast<int>(s.strip.size());
  if (hasStripItem) s.strip.insert(s.strip.begin() + index, StripItem());
  s.currentSpread = index;
  SetBlankSpread(s);
  if (layOut) layOut(s);

  const QString page = SafePageFilePath(s, index);
  const bool pageSaved = SavePageFile(s, page);
  const bool listed = pageSaved && (!saveAlbumFile || saveAlbumFile(s));
  if (!listed) {
    // A page file the album file does not list would only be clutter.
    if (pageSaved && !page.isEmpty()) QFile::remove(page);
    // A spread without a page file would end the album when it is next opened.
    s.record.Pages.erase(s.record.Pages.begin() + index);
    syncPageCount(s);
    if (hasStripItem) s.strip.erase(s.strip.begin() + index);
    if (previous >= 0) {
      OpenSpread(s, previous);
    } else {
      s.currentSpread = -1;
    }
    return false;
  }
  return true;
}

int AddSpreads(AlbumSession& s, int count, bool withTemplates,
               const SaveAlbumFileFn& saveAlbumFile) {
  // The set and the place are taken before the first spread is added.
  const std::vector<SpreadTemplatePair> set =
      withTemplates ? InnerTemplatePairs(s.record) : std::vector<SpreadTemplatePair>();
  const album::AlbumRecord before = s.record;
  const int after = s.currentSpread;
  int added = 0;
  while (added < count && s.record.PageCount < s.record.MaxPage) {
    LayOutSpread layOut;
    if (!set.empty()) {
      layOut = [pair = PairForAddedSpread(before, set, after, added)](AlbumSession& a) {
        LayOutSpreadTemplates(a, pair);
      };
    }
    if (!AddSpread(s, saveAlbumFile, layOut)) break;
    ++added;
  }
  return added;
}

bool DeleteSpread(AlbumSession& s, int k, const SaveAlbumFileFn& saveAlbumFile) {
  if (!isValidSpread(s, k)) return false;
  const QString path = SafePageFilePath(s, k);
  const int current = s.currentSpread;
  const album::SpreadEntry entry = s.record.Pages[k];
  const bool hasStripItem = k < static_cast<int>(s.strip.size());
  const StripItem item = hasStripItem ? s.strip[k] : StripItem();

  s.record.Pages.erase(s.record.Pages.begin() + k);
  syncPageCount(s);
  if (hasStripItem) s.strip.erase(s.strip.begin() + k);
  // The deleted spread is not saved (its index now names the next spread); a
  // spread above it moves down with its entry.
  if (s.currentSpread == k) {
    s.currentSpread = -1;
  } else if (s.currentSpread > k) {
    --s.currentSpread;
  }

  if (saveAlbumFile && !saveAlbumFile(s)) {
    s.record.Pages.insert(s.record.Pages.begin() + k, entry);
    syncPageCount(s);
    if (hasStripItem) s.strip.insert(s.strip.begin() + k, item);
    s.currentSpread = current;
    return false;
  }
  // No album file lists the spread any more: its page may go.
  if (!path.isEmpty() && QFileInfo::exists(path)) QFile::remove(path);

  if (s.record.Pages.empty()) {
    SetBlankSpread(s);
    return true;
  }
  const int next = std::min(k, s.record.PageCount - 1);
  if (s.currentSpread < 0) {
    OpenSpread(s, next);
  } else {
    SelectSpread(s, next);
  }
  return true;
}

bool BuildAlbumSpreads(AlbumSession& s, const QString& albumFolder,
                       const QStringList& templatePaths, bool applyTemplates,
                       const FillPhotos& fillPhotos, BuildProgress* progress) {
  s.albumFolder = platform::TrimTrailingBackslash(albumFolder);
  // Elsewhere the image and page folders are marked hidden. Linux has no such
  // attribute, and a leading dot in their names would break the album layout.
  for (const QString& sub :
       {QString(), QStringLiteral("/image"), QStringLiteral("/page"), QStringLiteral("/upload")}) {
    if (!platform::EnsureFolderPath(s.albumFolder + sub)) return false;
  }

  // Pages always matches PageCount, whatever the template list holds.
  s.record.Pages.resize(std::max(0, s.record.PageCount));
  syncPageCount(s);
  s.strip.clear();
  s.currentSpread = -1;
  const int count = s.record.PageCount;
  const auto cancelled = [progress] { return progress && progress->cancelRequested(); };

  canvas::PhotoDecodeAhead ahead;
  std::vector<std::pair<QString, QSize>> firstSpreadPhotos;
  for (int i = 0; i < count; ++i) {
    startNewSpread(s, i);
    if (applyTemplates && !cancelled()) applySpreadTemplates(s, i, templatePaths);
    if (fillPhotos && !cancelled()) {
      decodeSpreadPhotosAhead(s, i + 1, templatePaths, applyTemplates, ahead);
      // Spread 0 is opened at the end: its photos are decoded while the last is filled.
      if (i + 1 == count) {
        for (const auto& [path, size] : firstSpreadPhotos) ahead.add(path, size);
      }
      fillPhotos(s);
    }
    if (cancelled()) ahead.dropPending();
    s.strip.push_back({QByteArray()});
    if (!SavePageFile(s, SafePageFilePath(s, i))) {
      // Keep the spreads that reached the disk, as opening the album would.
      s.record.Pages.resize(i);
      syncPageCount(s);
      s.strip.resize(i);
      s.currentSpread = -1;
      if (i > 0) OpenSpread(s, 0);
      return false;
    }
    if (i == 0) firstSpreadPhotos = ReloadedPhotoDecodes(s);
    if (progress) progress->setPercent(platform::roundHalfEven(i * 100.0 / count));
  }
  s.currentSpread = -1;
  if (count > 0) OpenSpread(s, 0);
  return true;
}

}  // namespace vtl::editor
