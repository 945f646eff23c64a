#pragma once
// The open-album dialog without its window: the list of the user's albums,
// opening one through the job OPENALBUM, choosing a file, deleting an album.
#include "album/album_list_entry.h"
#include "jobs/job_runner.h"
#include "platform/progress.h"

#include <QString>

#include <vector>

namespace vtl::shell {

inline constexpr char kMissingAlbumMessage[] = "指定的相册文件不存在,请重新指定";
inline constexpr char kOpenAlbumTitle[] = "开启相册";
inline constexpr char kAlbumFileFilter[] = "Album Files(*.alb)|*.alb";
inline constexpr char kDeleteAlbumTitle[] = "删除相册";

struct MyAlbum {
  QString path;  // the album file
  album::AlbumListEntry entry;  // name, modification time, thumbnail ...
};

// Every ".alb" file (extension in any case) in `root` and its sub-folders,
// depth first: a folder's own files by name, then each sub-folder by name.
// Links to folders are not followed (a loop would never end). Files whose
// document cannot be read are left out. Stops early, with what it has, when
// `progress` reports Cancel.
std::vector<MyAlbum> ListMyAlbums(const QString& root, const platform::Progress* progress = nullptr);

// The dialog's Open up to the job: a missing file gets "指定的相册文件不存在,
// 请重新指定" ("提示") and false; otherwise `runner` is set for the job
// OPENALBUM on `path` (the caller runs it, in the progress window) and true.
bool PrepareOpenAlbum(jobs::JobRunner& runner, const QString& path);

// Opens `path` as the dialog's Open does: a missing file gets
// "指定的相册文件不存在,请重新指定" ("提示") and nothing runs (NotRun); otherwise
// the job OPENALBUM runs on `runner` with `sink`.
jobs::JobResult OpenAlbumFile(jobs::JobRunner& runner, const QString& path,
                              platform::Progress* sink);

// Browse: the file choice "开启相册" with "Album Files(*.alb)|*.alb", starting
// in `startFolder` (the folder last chosen from) when it is there, else in
// the albums folder; "" when cancelled.
QString ChooseAlbumFile(const QString& startFolder = {});

// Delete: the question "确定要删除相册 \"NAME\" 吗？" ("删除相册"); on Yes the
// album's folder (the folder of its ".alb") goes with its content. When that
// folder is `root` itself or holds another album file, only the album file is
// deleted, so other albums are never taken with it. A failure gets "删除相册
// \"NAME\" 时发生错误，请稍候再试。" ("删除相册"). True when deleted.
bool DeleteMyAlbum(const MyAlbum& album, const QString& root);

}  // namespace vtl::shell
