#pragma once
// Showing a file to the user in the desktop's file manager, selected. On a
// machine with neither a file manager on the session bus nor xdg-open nothing
// happens: the file is there all the same.
#include <QString>

namespace vtl::platform {

enum class FileShown {
  Selected,      // a file manager shows the file's folder with the file selected
  FolderOpened,  // xdg-open was started on the file's folder
  Nothing,       // no way to show it on this machine
};

// Through desktop(): FileManager1.ShowItems with the file's URI; failing
// that, "xdg-open" started detached on the folder holding the file.
FileShown ShowInFileManager(const QString& file);

}  // namespace vtl::platform
