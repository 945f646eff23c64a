#pragma once
// Makes a list of pictures on the pixel pool and hands them on in list order:
// the upload file is one stream, but its spreads can be made side by side.
#include "jobs/upload_file_pictures.h"
#include "platform/progress.h"

#include <QString>

#include <functional>

namespace vtl::jobs {

enum class InOrderEnd { Done, Cancelled, Failed };

// Runs make(0) ... make(count - 1) on canvas::pixelPool(), at most one per
// pool thread at a time (so the results in memory stay as few as the
// threads), and take(i, pictures) on the calling thread in increasing i.
// Before each take, progress.cancelRequested() ends the run as Cancelled.
// A result with an error, or a take that returns false, ends it as Failed
// (`error` gets the result's error). Work not started when the run ends is
// dropped; work running is waited for.
InOrderEnd MakeInOrder(int count, const std::function<UploadPictures(int)>& make,
                       const std::function<bool(int, UploadPictures&&)>& take,
                       const platform::Progress& progress, QString& error);

}  // namespace vtl::jobs
