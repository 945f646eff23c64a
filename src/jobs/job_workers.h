#pragma once
// The job runner's workers as the program has them: the photo selection list
// and its copy, the folder import, the photo pool, the album's auto-fill and
// the e-album and screensaver exports.
#include "jobs/job_runner.h"
#include "jobs/photo_selection.h"

namespace vtl::jobs {

// Workers over `selection` (which must outlive them). Problems a worker meets
// (photos that cannot be read or copied, an export that failed) and what the
// exports have to tell are shown through the prompter (kept for the job's
// result when it runs on the job's thread). The upload writes the album's
// upload file for online::LoginUser() and tells nothing: its outcome is the
// result's `upload`.
JobWorkers StandardJobWorkers(PhotoSelection& selection);

}  // namespace vtl::jobs
