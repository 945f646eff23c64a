/*
 * Builds the job command table once, as a function-local static, from the name and caption
 * constants. Rows are found by a linear scan on the exact name. The returned pointers point into
 * that static table, so they stay valid for the life of the program.
 */
#include "jobs/job_commands.h"

namespace vtl::jobs {

namespace {

// Captions are converted and kept in the order given, so captions.value(0) is the one the runner
// writes first when a job starts.
JobCommand row(const char* name, const char* title, std::initializer_list<const char*> captions) {
  JobCommand c{QString::fromUtf8(name), QString::fromUtf8(title), {}};
  for (const char* caption : captions) c.captions << QString::fromUtf8(caption);
  return c;
}

}  // namespace

const std::vector<JobCommand>& JobCommandTable() {
  static const std::vector<JobCommand> table = {
      row(kOpenPhoto, "导入照片", {kImportingCaption}),
      row(kOpenFolder, "导入照片", {kImportingCaption}),
      row(kOpenFolder2, "导入照片", {kImportingCaption}),
      row(kAddPhoto, "导入照片", {kImportingCaption}),
      row(kSaveTemplate, "Save Template to My Favourite", {"Saving template,please wait..."}),
      row(kOpenAlbum, "开启相册", {kOpeningCaption, kImportingCaption}),
      row(kCreateAlbum, "创建相册", {kCreatingCaption, kCopyingCaption}),
      row(kCopyPicture, "读取照片", {kCopyingCaption}),
      row(kCreateAlbumAuto, "创建相册", {kCopyingCaption, kCreatingCaption}),
      row(kRotatePhoto, "旋转照片", {"正在旋转照片，请稍候..."}),
      row(kMakeScreensaver, "制作屏保", {"正在制作屏保，请稍候..."}),
      row(kMakeEAlbum, "制作电子相册", {"正在制作电子相册，请稍候..."}),
      row(kUploadAlbum, "准备上传文件", {"正在准备上传文件，请稍候..."}),
      row(kAutoFill, "整本填充", {"正在自动填充整本相册，请稍候..."}),
      row(kExportPdf, "导出PDF", {"正在导出PDF，请稍候..."}),
  };
  return table;
}

const JobCommand* FindJobCommand(const QString& name) {
  for (const JobCommand& c : JobCommandTable()) {
    // The comparison is exact and case-sensitive: "openalbum" finds no row and gives null.
    if (c.name == name) return &c;
  }
  return nullptr;
}

}  // namespace vtl::jobs
