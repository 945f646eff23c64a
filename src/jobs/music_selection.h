#pragma once
// The music chosen for an e-album, as the file dialog returns it: nothing,
// one full path, or a folder followed by file names, separated by NUL
// characters. The job takes it as a list of full paths in the order chosen.
#include <QString>
#include <QStringList>

namespace vtl::jobs {

// The dialog's result as full paths; empty when nothing was chosen.
QStringList MusicFilesOfDialogResult(const QString& dialogResult);

// The e-album's music question, through the program's prompter (so on the
// user-interface thread, before the job starts): "您是否想为您的电子相册添加音乐？"
// (Yes/No); on Yes the file dialog "选择音乐" with the filter "*.mp3|*.mp3".
// The chosen files, in order; empty on No or when the dialog is cancelled.
QStringList AskForEAlbumMusic();

// The first of `files` that is not a readable file; "" when all are.
QString FirstMissingMusicFile(const QStringList& files);

}  // namespace vtl::jobs
