#pragma once
// The music chosen for an e-album, as the file dialog returns it: nothing,
// one full path, or a folder followed by file names, separated by NUL
// characters. The job takes it as a list of full paths in the order chosen.
#include <QString>
#include <QStringList>

namespace vtl::jobs {

// The dialog's result as full paths; empty when nothing was chosen.
QStringList MusicFilesOfDialogResult(const QString& dialogResult);

// The first of `files` that is not a readable file; "" when all are.
QString FirstMissingMusicFile(const QStringList& files);

}  // namespace vtl::jobs
