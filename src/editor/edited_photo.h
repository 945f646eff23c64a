#pragma once
// An edited photo goes back into its frame as a new file: the photo the frame
// showed stays as it was (and stays in the pool), so nothing the user had is
// ever lost, and undo can put the old frame back.
#include "editor/album_session.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace vtl::editor {

// JPEG quality of an edited photo.
inline constexpr int kEditedPhotoQuality = 90;
// Title and start of the message when an edited photo cannot be saved.
inline constexpr char kEditedPhotoErrorTitle[] = "错误";
inline constexpr char kEditedPhotoSaveFailed[] = "照片保存失败：";

// The file name an edited copy of `photoFileName` gets in a folder holding
// `existingNames`: the photo's name without its extension, a dot, the
// smallest number from 1 that no file of the folder has taken, and ".jpg"
// ("beach.JPG" -> "beach.1.jpg", then "beach.2.jpg"). Names are compared
// without regard to letter case, as the pool's marks compare them. A photo
// stored under its content's digest ("<32 hex digits>_beach.jpg") gets the
// digest of the new content (`contentDigest`) in its place: a photo imported
// again is recognised by its digest, which must never lead to the edited
// copy. The number counts over the names after the digest, so the copies of
// one photo are numbered in turn whatever their content.
QString EditedPhotoName(const QString& photoFileName, const QString& contentDigest,
                        const QStringList& existingNames);

// The caption the pool shows for the photo file at `path`: DisplayNameOfId,
// except for a name an edited copy gets (EditedPhotoName: "beach.1.jpg",
// "<digest>_beach.2.jpg"), which shows the name of the photo it was made from
// with its number, "beach（编辑1）": cut at its first dot, an edited copy
// would look like the photo itself.
QString PoolCaptionOf(const QString& path);

// The 32 lower-case hex digits of the MD5 digest of `bytes`, as stored photos
// are named.
QString ContentDigest(const QByteArray& bytes);

// What saving an edited photo gave.
struct SavedEditedPhoto {
  QString fileName;  // the new file in the image folder; "" on failure
  QSize size;        // its pixel size
  QString problem;   // why it failed, for the message
};

// Encodes `edited` as a 24-bit JPEG (quality 90; transparent parts on white)
// and writes it into `imageFolder` under EditedPhotoName. The name is taken
// with an exclusive create before anything is written, so a file that appears
// meanwhile is never overwritten (the next number is taken), and the bytes go
// through the durable writer. On failure nothing is left behind.
SavedEditedPhoto SaveEditedPhoto(const QString& imageFolder, const QString& photoFileName,
                                 const QImage& edited);

// Photo frame `frame` shows the photo file `fileName` of the image folder: its
// reference becomes "FILE=" + fileName, "V18"/"V19" the file's size, and the
// photo is placed in the frame by the frame's rules (RenderFramePhoto). The
// pool lists the new file (with `thumbnail`, and the date of the photo it was
// made from). False, with nothing changed, for anything but a photo frame or
// a file that cannot be read.
bool PutEditedPhotoInFrame(AlbumSession& s, int frame, const QString& fileName,
                           const QImage& thumbnail = {});

// The whole edit as the facade runs it: SaveEditedPhoto from the frame's
// photo, then PutEditedPhotoInFrame. False, with a notice for the user in
// `problem`, when the frame has no photo file or the save failed.
bool ReplaceFramePhoto(AlbumSession& s, int frame, const QImage& edited, QString* problem);

}  // namespace vtl::editor
