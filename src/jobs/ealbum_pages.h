#pragma once
// The page pictures and "Photo/pagedata.xml" of an export, written so that a
// failure, a damaged page or Cancel leaves the old "Photo" folder whole: the
// new one is built beside it and swapped in once it is complete.
#include "editor/album_session.h"
#include "jobs/pageflip_data.h"
#include "platform/progress.h"

#include <QString>

namespace vtl::jobs {

// WritePageflipExport of `session` for `folder` (which must exist); on
// success `folder` + "/Photo" holds the new pictures and data. A spread whose
// page file cannot be read fails the export (the old pages stay) and is named
// in the error.
PageflipOutcome WritePageflipExportWhole(const editor::AlbumSession& session,
                                         const QString& folder, bool blackBackground,
                                         platform::Progress& progress);

}  // namespace vtl::jobs
