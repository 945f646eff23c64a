#pragma once
// Replacing a whole folder so that a failure or a kill leaves the old one
// whole or the new one whole, never neither: the new folder is built beside
// the old under a name of its own, then the two are exchanged in one step
// and the old one is deleted last.
#include <QString>

#include <functional>

namespace vtl::platform {

// The names of the folders in flight: ".vtl" + process id + "-new~" (being
// built) or "-old~" (set aside) + six letters or digits. Folder listings skip
// them.
bool isFolderSwapName(const QString& name);

// Makes an empty build folder beside `finalFolder` (whose parent must exist)
// and returns its path; "" when it cannot, with the system's error number in
// `error`.
QString MakeBuildFolder(const QString& finalFolder, int* error = nullptr);

// Puts `buildFolder` in the place of `finalFolder`. When something is there
// (a folder, or a link, which is replaced as a link), the two are exchanged
// in one step and the old one is then deleted; where the file system cannot
// exchange, the old one is renamed aside first and put back when the second
// rename fails. False, with both folders as they were, when it cannot.
bool SwapFolderIn(const QString& buildFolder, const QString& finalFolder);

// Tidies `folder` after a killed replacement: stale build folders are
// deleted; a stale folder set aside is put back when its place is empty
// (`placeOf` names that place from its content), deleted when its place is
// taken, and kept when `placeOf` cannot tell (gives "").
void TidyFolderSwaps(const QString& folder,
                     const std::function<QString(const QString& asideFolder)>& placeOf);

}  // namespace vtl::platform
