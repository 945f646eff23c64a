#pragma once
// Saving the open album (before another album is opened, the save button, the
// order button, and on exit) and closing the program with it.
#include "editor/album_session.h"

#include <QString>

namespace vtl::shell {

inline constexpr char kExitQuestion[] = "确定要保存相册书并退出沐朗乐软件吗?";
inline constexpr char kExitTitle[] = "退出";

// Closing while a job runs in the progress window titled `jobTitle`: the
// question that names it ("退出", No by default). Yes cancels the job and
// closes once it has stopped; No keeps it running.
QString JobRunningExitQuestion(const QString& jobTitle);

// What SaveAlbumTo does when the spread on the canvas cannot be saved.
enum class PageSaveFailure {
  StillSaveAlbum,  // the album file holds every other spread's state: write it anyway
  Stop,            // leave the album file as it is
};

enum class AlbumSaveResult { Saved, NoPageFile, PageFailed, AlbumFailed };

// The spread on the canvas to its page file (when the strip has spreads and
// the current one is valid), then the album file to `albumFile`. NoPageFile:
// the spread's page file lies outside the album folder (nothing told);
// PageFailed / AlbumFailed: a saver failed and told the user. The first
// problem is the result.
AlbumSaveResult SaveAlbumTo(editor::AlbumSession& s, const QString& albumFile,
                            PageSaveFailure onPageFailure);

// Only when an album is open: the spread on the canvas to its page file (when
// the strip has spreads and the current one is valid), then the album file
// folder + "/" + name + ".alb". True when nothing failed (the savers tell the
// user about a failure); true also when no album is open.
bool SaveOpenAlbum(editor::AlbumSession& s);

// Closing the main window: unless `quietExit`, the question
// "确定要保存相册书并退出沐朗乐软件吗?" ("退出", No by default); No keeps the
// program running (false). Otherwise the open album is saved and true means
// the program ends; a save that failed (the user has been told) keeps it
// running too, unless `quietExit`.
bool CloseWithSave(editor::AlbumSession& s, bool quietExit);

}  // namespace vtl::shell
