#pragma once
// The preview window's buttons as jobs: "电子相册" runs MAKEEALBUM with the
// chosen music, "屏幕保护" MAKESCR and "导出PDF" EXPORTPDF into the chosen file,
// each in the progress window over the preview, which then plays the book
// again.
namespace vtl::jobs {
class JobRunner;
}

namespace vtl::jobs::ui {

class PageflipPreviewWindow;

// `runner` must work on the session the preview shows and outlive it.
void ConnectPreviewJobs(PageflipPreviewWindow& preview, JobRunner& runner);

}  // namespace vtl::jobs::ui
