/*
 * Saves an edited photo as a new JPEG in the image folder and puts it into the photo frame.
 * EditedPhotoName picks a free numbered name and swaps in a new digest prefix when the original
 * had one. SaveEditedPhoto encodes the image, reserves the name with an exclusive create and
 * writes the bytes. PutEditedPhotoInFrame rewrites the frame's reference, renders the photo and
 * adds the file to the pool. ReplaceFramePhoto runs the save and the put in that order and turns
 * any failure into one message. PoolCaptionOf turns the numbered names back into captions.
 */
#include "editor/edited_photo.h"

#include "canvas/layer_picture_codec.h"
#include "editor/frame_photo.h"
#include "editor/frame_record.h"
#include "editor/frames.h"
#include "editor/photo_pool.h"
#include "platform/atomic_file.h"
#include "platform/path_text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSet>

#include <algorithm>

namespace vtl::editor {
namespace {

// Pool thumbnails are made this large by the import.
constexpr int kPoolThumbnailBox = 160;

// True only for exactly 32 hex digits. toLower folds A–F before the range test, so either letter
// case passes.
bool isDigest(QStringView text) {
  if (text.size() != 32) return false;
  for (QChar c : text) {
    const char16_t u = c.toLower().unicode();
    if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f'))) return false;
  }
  return true;
}

// The part of a stored name after "<digest>_"; the whole name without one.
QString afterDigest(const QString& name) {
  // The name must be longer than 33 characters, so something follows the underscore. A bare
  // "<digest>_" is returned whole.
  if (name.size() > 33 && name[32] == QLatin1Char('_') && isDigest(QStringView(name).left(32))) {
    return name.mid(33);
  }
  return name;
}

// afterDigest only ever shortens a name, so a change in length means a digest prefix was cut.
bool hasDigest(const QString& name) { return afterDigest(name).size() != name.size(); }

// JPEG has no alpha channel. A picture with transparency is painted onto white, so its transparent
// parts come out white; a picture without alpha is only converted.
QImage opaque(const QImage& picture) {
  if (!picture.hasAlphaChannel()) return picture.convertToFormat(QImage::Format_RGB32);
  QImage flat(picture.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, picture);
  return flat;
}

}  // namespace

QString ContentDigest(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString EditedPhotoName(const QString& photoFileName, const QString& contentDigest,
                        const QStringList& existingNames) {
  const QString plain = afterDigest(photoFileName);
  // completeBaseName cuts only the last extension. "beach.1.jpg" gives the stem "beach.1", so a
  // copy of a copy becomes "beach.1.1.jpg". When the base is empty, as for ".jpg", the whole name
  // is used as the stem.
  const QString stem =
      QFileInfo(plain).completeBaseName().isEmpty() ? plain : QFileInfo(plain).completeBaseName();
  // The new digest takes the old one's place only when the original had a digest and the given
  // digest is 32 hex digits. Otherwise the name gets no prefix.
  const QString prefix = hasDigest(photoFileName) && isDigest(contentDigest)
                             ? contentDigest.toLower() + QLatin1Char('_')
                             : QString();
  // Each existing name is recorded both whole and without its digest. A stored
  // "<digest>_beach.1.jpg" therefore takes "beach.1.jpg" whatever its digest.
  QSet<QString> taken;
  for (const QString& name : existingNames) {
    taken.insert(name.toLower());
    taken.insert(afterDigest(name).toLower());
  }
  // The loop runs until a number is free. With "beach.1.jpg" and "beach.2.jpg" present,
  // "beach.JPG" gets "beach.3.jpg".
  for (int n = 1;; ++n) {
    const QString candidate = stem + QLatin1Char('.') + QString::number(n) + QStringLiteral(".jpg");
    if (!taken.contains(candidate.toLower()) && !taken.contains((prefix + candidate).toLower())) {
      return prefix + candidate;
    }
  }
}

QString PoolCaptionOf(const QString& path) {
  const QString plain = afterDigest(platform::FileNameOfPath(path));
  static const QLatin1String kExtension(".jpg");
  // A name that does not end in .jpg is not an edited copy and keeps the usual display name.
  if (!plain.endsWith(kExtension, Qt::CaseInsensitive)) return platform::DisplayNameOfId(path);
  const QString stem = plain.chopped(kExtension.size());
  const qsizetype dot = stem.lastIndexOf(QLatin1Char('.'));
  // dot > 0 requires a stem before the number, so a name with no dot, or one starting with a dot,
  // falls back to DisplayNameOfId. For "beach.1.jpg" the stem is "beach.1" and the number is "1",
  // and the caption is built from "beach" and "1".
  const QString number = dot > 0 ? stem.mid(dot + 1) : QString();
  // The numbers EditedPhotoName gives: 1, 2, ... without leading zeros.
  const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
  const bool counted = !number.isEmpty() && number[0] != QLatin1Char('0') &&
                       std::all_of(number.begin(), number.end(), isDigit);
  if (!counted) return platform::DisplayNameOfId(path);
  return stem.left(dot) + QStringLiteral("（编辑") + number + QStringLiteral("）");
}

SavedEditedPhoto SaveEditedPhoto(const QString& imageFolder, const QString& photoFileName,
                                 const QImage& edited) {
  SavedEditedPhoto saved;
  if (edited.isNull()) {
    saved.problem = QStringLiteral("照片为空");
    return saved;
  }
  const canvas::PreparedPicture prepared = canvas::preparePicture(opaque(edited));
  // One encoder per thread is reused by later saves on that thread, so worker threads never share
  // an encoder.
  thread_local canvas::JpegCodec codec;
  QByteArray jpeg;
  if (!codec.append(jpeg, prepared.image, kEditedPhotoQuality)) {
    saved.problem = QStringLiteral("照片无法编码");
    return saved;
  }
  const QString digest = ContentDigest(jpeg);
  // Hidden and system files are listed too, so a name held by any file is not offered.
  QStringList existing = QDir(imageFolder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  // Another program may take a name between the listing and the create: the
  // exclusive create refuses it, and the next number is tried.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString name = EditedPhotoName(photoFileName, digest, existing);
    const QString target = imageFolder + QLatin1Char('/') + name;
    QFile reserve(target);
    // NewOnly fails when the file exists. Only then is the name marked as taken and the next
    // number tried. Any other open failure ends the save with that file's error.
    if (!reserve.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      if (QFileInfo::exists(target)) {
        existing << name;
        continue;
      }
      saved.problem = reserve.errorString();
      return saved;
    }
    // The empty reserved file holds the name until the atomic writer puts the bytes in place.
    reserve.close();
    if (!platform::writeFileAtomically(target, jpeg)) {
      saved.problem = platform::lastWriteError();
      QFile::remove(target);
      return saved;
    }
    saved.fileName = name;
    saved.size = prepared.image.size();
    return saved;
  }
  // After 100 names in a row are found taken, the save gives up.
  saved.problem = QStringLiteral("找不到可用的文件名");
  return saved;
}

bool PutEditedPhotoInFrame(AlbumSession& s, int frame, const QString& fileName,
                           const QImage& thumbnail) {
  // Frames are numbered from 1 to FrameCount. Frame 0 and anything above the count are refused.
  if (frame < 1 || frame > FrameCount(s.canvas)) return false;
  const FrameRecord before = ReadFrame(s.canvas, frame);
  if (before.kind() != kFrameKindPhoto) return false;
  const QString oldPath = FramePhotoPath(s, before);
  const QString path = s.imageFolder() + QLatin1Char('/') + fileName;

  // The new reference is written before rendering, and the photo is rendered from path. If
  // rendering fails, the copy saved in before is written back, so the frame is unchanged.
  FrameRecord record = before;
  record.setText(kFramePhotoRef, QStringLiteral("FILE=") + fileName);
  WriteFrame(s.canvas, frame, record);
  // RenderFramePhoto writes the file's size into "V18"/"V19" and places it.
  if (!RenderFramePhoto(s, frame, path)) {
    WriteFrame(s.canvas, frame, before);
    return false;
  }

  PoolPhoto photo;
  photo.path = path;
  photo.caption = PoolCaptionOf(path);
  photo.thumbnail = thumbnail;
  // The date is copied from the pool entry of the photo the frame showed. If several entries
  // match, the last one wins.
  for (const PoolPhoto& other : s.pool.store) {
    if (other.path == oldPath) photo.dateText = other.dateText;
  }
  AddPhotoToPool(s, std::move(photo));
  RefreshPhotoPool(s);
  return true;
}

bool ReplaceFramePhoto(AlbumSession& s, int frame, const QImage& edited, QString* problem) {
  const auto fail = [problem](const QString& why) {
    // Every message starts with the save-failed text and ends with the reason, and it is written
    // only when problem is not null.
    if (problem) *problem = QString::fromUtf8(kEditedPhotoSaveFailed) + why;
    return false;
  };
  if (frame < 1 || frame > FrameCount(s.canvas)) return fail(QStringLiteral("图框不存在"));
  const FrameRecord record = ReadFrame(s.canvas, frame);
  const QString oldPath = FramePhotoPath(s, record);
  if (record.kind() != kFrameKindPhoto || oldPath.isEmpty()) {
    return fail(QStringLiteral("图框中没有照片文件"));
  }
  const SavedEditedPhoto saved =
      SaveEditedPhoto(s.imageFolder(), platform::FileNameOfPath(oldPath), edited);
  if (saved.fileName.isEmpty()) return fail(saved.problem);
  // The thumbnail fits a 160-pixel square and keeps its aspect ratio: a 4000×3000 edit gives
  // 160×120.
  const QImage thumbnail = edited.scaled(kPoolThumbnailBox, kPoolThumbnailBox, Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation);
  // A failed put leaves the saved file in the folder.
  if (!PutEditedPhotoInFrame(s, frame, saved.fileName, thumbnail)) {
    // The new file is whole; it stays for the user (the pool lists it when
    // the album is opened again), and the frame keeps its photo.
    return fail(QStringLiteral("新照片无法放入图框"));
  }
  return true;
}

}  // namespace vtl::editor
