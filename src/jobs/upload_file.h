#pragma once
// The upload file "ALBM": the whole album as the service host receives it,
// written by the job UPLOADALBUM before the uploader sends it; and the cart
// package, the short form of it that puts the uploaded album into the cart.
//
// Layout (every integer 32-bit signed little-endian; a length counts the
// bytes that follow it):
//   "ALBM" | info length | info | cover length | cover | sample length |
//   sample | spread count n | n x (left length | left | right length | right)
//   | n x (print length | print)
// info is BuildUploadInfo without a digest, in the program's code page. The
// cover is the album's cover in its book mock-up fitted into 140 x 140; the
// sample a small picture of an inner spread in a white margin and a grey
// frame; spread 0's two pictures are the book from behind, then from the
// front; spread i >= 1 gives the left and the right page of its preview; the
// print pictures are the spreads at print resolution. Every picture is a
// complete JPEG. The cart package is "ALBM" | info length | info (with the
// digest) | cover length | cover, nothing after.
#include "editor/album_session.h"
#include "platform/progress.h"
#include "platform/user_decision.h"

#include <QByteArray>
#include <QString>

namespace vtl::jobs {

// Output kind of the upload's pictures: JPEG quality editor::CoverJpegQuality(20).
inline constexpr int kUploadOutputKind = 20;
// Quality of the print pictures.
inline constexpr int kUploadPrintJpegQuality = 90;

// Where the upload file of the open album goes: the album folder's "Upload"
// folder (found whatever its letter case, as the album builder makes it
// "upload") + the album's name, without extension. "" when no album is open
// or its name cannot be a file name.
QString UploadFilePath(const editor::AlbumSession& s);

struct UploadFileOutcome {
  bool ok = false;         // the file is complete at its path
  bool cancelled = false;  // Cancel stopped it; no file is left
  QString error;           // why it failed (for the user) when !ok && !cancelled
  int spreads = 0;         // spreads written, when ok
};

// Writes the upload file of `s` to `path` for `user`. An old file at `path`
// is removed first; the new one is written beside it and takes its place
// only when every spread's print picture is in, so a failure or a cancel
// leaves no file there. A spread whose page file cannot be read fails the
// file. The print pictures are made on the pixel pool, a spread per thread,
// and written in spread order as they come, so only a few spreads are in
// memory at once. Progress: 20 x i / (n - 1) after spread i's two pictures,
// then 20 + 80 x i / (n - 1) after its print picture (20, then 100, for a
// single spread). Cancel is checked before each spread. The album and the
// spread on the canvas are left as they are.
UploadFileOutcome WriteUploadFile(editor::AlbumSession& s, const QString& path,
                                  const QString& user, platform::Progress& progress);

// The MD5 digest of a file as 32 lower-case hexadecimal digits; "" when the
// file cannot be read.
QString FileMd5Hex(const QString& path);

// The cart package of `s` for `user`, its info carrying `digest` (the upload
// file's MD5) and the cover at the album file's quality. Empty when the
// cover cannot be drawn.
QByteArray BuildCartPackage(const editor::AlbumSession& s, const QString& user,
                            const QString& digest);

// The message of a failed upload file: "在生成上传文件时，发生错误" + `error`
// + a line break + "请稍候再试。", title "错误".
platform::Notice UploadFileFailureNotice(const QString& error);

}  // namespace vtl::jobs
