#pragma once
// The job runner's workers as the program has them: the photo selection list
// and its copy, the folder import, the photo pool and the album's auto-fill.
#include "jobs/job_runner.h"
#include "jobs/photo_selection.h"

namespace vtl::jobs {

// Workers over `selection` (which must outlive them). Problems a worker meets
// (photos that cannot be read or copied) are shown through the prompter.
// The output jobs (screensaver, e-album, upload) are left empty.
JobWorkers StandardJobWorkers(PhotoSelection& selection);

}  // namespace vtl::jobs
