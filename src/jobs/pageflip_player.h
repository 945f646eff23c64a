#pragma once
// The page-flip player beside exported page-flip data: one face of the
// player (an html page of the application folder's "Data\flash") and its
// "player" folder, copied into a target folder.
#include <QString>

namespace vtl::jobs {

// "Data\flash\" + `face` (e.g. "Book.html") and "Data\flash\player\" of the
// application folder, copied into `targetFolder` (which must exist) as
// `face` and "player/", each file written atomically. False, with a one-line
// `error`, when the player is not installed or a file cannot be copied.
bool CopyPageflipPlayer(const QString& face, const QString& targetFolder, QString& error);

}  // namespace vtl::jobs
