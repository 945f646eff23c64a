#include "jobs/job_workers.h"

#include "editor/auto_fill.h"
#include "editor/photo_pool.h"
#include "jobs/photo_copy.h"
#include "jobs/photo_folder_import.h"
#include "jobs/photo_load.h"
#include "platform/prompter.h"

namespace vtl::jobs {

namespace {

void tell(const QString& message, const QString& title) {
  if (!message.isEmpty()) platform::prompter().info(message, title);
}

}  // namespace

JobWorkers StandardJobWorkers(PhotoSelection& selection) {
  JobWorkers w;
  w.selectedPhotoCount = [&selection] { return selection.count(); };
  w.loadSelectedPhotos = [&selection](const QString& dialogResult, platform::Progress& progress) {
    const PhotoLoadResult r = LoadSelectedPhotos(selection, dialogResult, progress);
    tell(r.message(), PhotoLoadResult::kMessageTitle);
  };
  w.copySelectedPhotos = [&selection](editor::AlbumSession& s, platform::Progress& progress) {
    const PhotoCopyResult r = CopySelectedPhotos(selection, s, progress);
    tell(r.message(), PhotoCopyResult::kMessageTitle);
  };
  w.importFolderToPool = [](editor::AlbumSession& s, const QString& folder, bool emptyFirst,
                            platform::Progress& progress) {
    ImportFolderToPool(s, folder, emptyFirst, progress);
  };
  w.refreshPhotoPool = [](editor::AlbumSession& s) { editor::RefreshPhotoPool(s); };
  w.fillEmptyFrames = [](editor::AlbumSession& s) { editor::FillEmptyFrames(s); };
  w.autoFillSpreads = [](editor::AlbumSession& s, platform::Progress& progress) {
    return editor::AutoFillSpreads(s, &progress).ok;
  };
  return w;
}

}  // namespace vtl::jobs
