#pragma once
// The job runner's command table: every command name the progress window
// accepts, the title it takes when it loads and the captions its label shows
// while the job runs, in the order the steps run.
#include <QString>
#include <QStringList>

#include <vector>

namespace vtl::jobs {

// Command names.
inline constexpr char kOpenPhoto[] = "OPENPHOTO";
inline constexpr char kOpenFolder[] = "OPENFOLDER";
inline constexpr char kOpenFolder2[] = "OPENFOLDER2";
inline constexpr char kAddPhoto[] = "ADDPHOTO";
inline constexpr char kSaveTemplate[] = "SAVETEMPLATE";
inline constexpr char kOpenAlbum[] = "OPENALBUM";
inline constexpr char kCreateAlbum[] = "CREATEALBUM";
inline constexpr char kCopyPicture[] = "COPYPICTURE";
inline constexpr char kCreateAlbumAuto[] = "CREATEALBUMAUTO";
inline constexpr char kRotatePhoto[] = "ROTATEPHOTO";
inline constexpr char kMakeScreensaver[] = "MAKESCR";
inline constexpr char kMakeEAlbum[] = "MAKEEALBUM";
inline constexpr char kUploadAlbum[] = "UPLOADALBUM";
inline constexpr char kAutoFill[] = "AUTOFILL";
// Ours: the print-ready PDF of the album (the preview window's "导出PDF").
inline constexpr char kExportPdf[] = "EXPORTPDF";

// Captions shared by several rows.
inline constexpr char kImportingCaption[] = "正在导入照片,请稍候...";
inline constexpr char kOpeningCaption[] = "正在开启相册,请稍候...";
inline constexpr char kCreatingCaption[] = "正在创建相册，请稍候...";
inline constexpr char kCopyingCaption[] = "正在复制照片，请稍候...";

struct JobCommand {
  QString name;
  QString title;        // the window's title, set when it loads
  QStringList captions;  // the label's texts, first one written on activation
};

// The table, in the order commands are matched.
const std::vector<JobCommand>& JobCommandTable();

// The first row whose name equals `name` exactly; null when there is none.
const JobCommand* FindJobCommand(const QString& name);

}  // namespace vtl::jobs
