#pragma once
// The folder the page pictures go to, emptied before each run. "vtlflash"
// lies in the temp folder, which other users may share: a link put in its
// place is removed as a link (its target is never emptied), and a folder
// that belongs to another user is refused rather than written into.
#include <QString>

namespace vtl::jobs {

// Removes `folder` with everything in it when it exists, then creates it
// (owner-only when `privateFolder`). False, with a one-line `error`, when it
// cannot be removed or made.
bool RenewPictureFolder(const QString& folder, bool privateFolder, QString& error);

// Removes `folder` with everything in it (a link: only the link).
void RemovePictureFolder(const QString& folder);

}  // namespace vtl::jobs
