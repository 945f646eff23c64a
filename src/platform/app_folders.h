#pragma once
// The application folder and the data tree inside it. Documents name these
// folders in several letter cases ("Data\Album", "data\album"); each exists
// once, in the canonical case below, and every lookup ignores case.
#include <QString>
#include <QStringList>

namespace vtl::platform {

// Canonical relative folders of the application folder, in stored form.
inline constexpr const char* kTemplateFolder = "Data\\template";
inline constexpr const char* kAlbumTypeFolder = "Data\\Album";
inline constexpr const char* kThumbFolder = "Data\\Thumb";
inline constexpr const char* kFlashFolder = "Data\\flash";
inline constexpr const char* kScreenSaverFolder = "Data\\ScreenSaver";
inline constexpr const char* kMyAlbumsFolder = "My Albums";
inline constexpr const char* kUploadFolder = "Upload";
QStringList appSubfolders();

// Told when a piece of the installed program (a module, a helper program) is
// missing.
inline constexpr char kIncompleteInstallText[] = "您的软件安装不完全，请重新安装沐朗乐相册书软件";

// The application folder, native form, without trailing separator. Chosen in
// this order: setAppFolder (the --app-folder option), VTL_APP_FOLDER, the
// folder of the running program.
QString appFolder();
void setAppFolder(const QString& folder);

// A path inside the application folder from a stored relative path, resolved
// without regard to case ("data\album\7.abm" finds "Data/Album/7.abm").
QString appPath(const QString& storedRelative);

// Creates every missing folder of the layout (each once: an existing folder
// under another letter case counts). Returns false when one cannot be made.
bool ensureAppFolderLayout();

// The user's settings file (XDG configuration folder + "Folimora/Folimora.ini").
QString settingsFile();

}  // namespace vtl::platform
