#pragma once
// Where an output job (e-album, PDF, screensaver) put what it made. The job
// hands it back; once the progress window has gone, the user is told where
// it is, with a button that opens its folder in the file manager.
#include <QString>

namespace vtl::jobs {

inline constexpr char kOpenFolderAction[] = "打开文件夹";
inline constexpr char kOutputPlaceTitle[] = "提示";

struct OutputPlace {
  QString file;  // what the folder is opened on, selected
  QString text;  // what was made and where, for the user
  bool isEmpty() const { return file.isEmpty(); }
};

// The e-album, by its player copy in the e-album folder.
OutputPlace EAlbumPlace(const QString& program);
// The PDF file.
OutputPlace PdfPlace(const QString& pdfFile);
// The screensaver program; `said` is what its installation told the user
// (where to choose it), which the place's text takes over.
OutputPlace ScreensaverPlace(const QString& program, const QString& said);

// The message naming the folder when nothing on this machine can open it.
QString NoFileManagerText(const QString& folder);

// Tells `place` through the prompter with the button "打开文件夹"; pressed, the
// folder is shown through the platform's desktop with the file selected,
// and when nothing answers, a second message names the folder. Only on the
// user-interface thread.
void TellOutputPlace(const OutputPlace& place);

}  // namespace vtl::jobs
