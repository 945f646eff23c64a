/*
 * Builds the upload file for an album: a four-byte magic, then length-prefixed parts (the info
 * text in the code page, the cover picture and a sample picture), the spread count, and then every
 * spread's pictures in two passes. Every length and count is a little-endian 32-bit integer. Any
 * old file at the path is removed first, and the new content is produced inside one
 * replaceFileAtomically callback, where any false return fails the write. BuildCartPackage makes a
 * shorter package with the same magic, info and cover, and its info carries the digest that
 * FileMd5Hex computes.
 */
#include "jobs/upload_file.h"

#include "album/upload_info.h"
#include "editor/album_cover.h"
#include "editor/output_preview.h"
#include "editor/spreads.h"
#include "jobs/upload_file_order.h"
#include "jobs/upload_file_pictures.h"
#include "platform/atomic_file.h"
#include "platform/code_page.h"
#include "platform/stored_path.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <limits>

namespace vtl::jobs {

namespace {

constexpr char kMagic[] = "ALBM";

bool writeInt(QIODevice& out, qint64 value) {
  // Values outside 0..2^31-1 fail the write instead of wrapping; for example, a 3 GB part gives
  // false.
  if (value < 0 || value > std::numeric_limits<qint32>::max()) return false;
  char bytes[4];
  qToLittleEndian<qint32>(static_cast<qint32>(value), bytes);
  return out.write(bytes, 4) == 4;
}

// A length and the bytes it counts.
bool writePart(QIODevice& out, const QByteArray& bytes) {
  // Example: a 5-byte part is written as 05 00 00 00 followed by the five bytes.
  return writeInt(out, bytes.size()) && out.write(bytes) == bytes.size();
}

// This is the same length-then-bytes layout as writePart, built in memory for the cart package.
QByteArray partBytes(const QByteArray& bytes) {
  QByteArray out;
  char length[4];
  qToLittleEndian<qint32>(static_cast<qint32>(bytes.size()), length);
  out.append(length, 4);
  out.append(bytes);
  return out;
}

// Percent after spread i of n: the two pictures fill 0..20, the print
// pictures 20..100. A single spread divides by n - 1 = 0: it reports the
// end of each phase instead.
int picturesPercent(int i, int n) { return n > 1 ? 20 * i / (n - 1) : 20; }
// Example: with n = 5, spreads 0..4 give 20, 40, 60, 80 and 100; with n = 1 the result is 100.
int printPercent(int i, int n) { return n > 1 ? 20 + 80 * i / (n - 1) : 100; }

}  // namespace

QString UploadFilePath(const editor::AlbumSession& s) {
  // An empty path is the refusal: no open album, no album folder, or a name that is not a plain
  // file name. WriteUploadFile turns an empty path into its first error.
  if (!s.isOpen() || s.albumFolder.isEmpty() || !platform::isPlainFileName(s.record.Name)) {
    return {};
  }
  return platform::resolveInFolder(s.albumFolder, QStringLiteral("Upload\\") + s.record.Name);
}

UploadFileOutcome WriteUploadFile(editor::AlbumSession& s, const QString& path,
                                  const QString& user, platform::Progress& progress) {
  UploadFileOutcome outcome;
  const int count = album::UploadSpreadCount(s.record);
  if (path.isEmpty()) {
    outcome.error = QStringLiteral("相册名称不能用作文件名");
    return outcome;
  }
  // The old file goes first: a file left from an earlier upload must never
  // be taken for this one.
  const QFileInfo target(path);
  // A folder at the path, or an old file that cannot be removed, stops the write.
  if (target.isDir() || (target.exists() && !QFile::remove(path))) {
    outcome.error = QStringLiteral("无法删除旧的上传文件：") + QDir::toNativeSeparators(path);
    return outcome;
  }
  // The page count is checked after the removal, so an album without pages still loses a stale
  // upload file.
  if (count < 1) {
    outcome.error = QStringLiteral("相册中没有页面");
    return outcome;
  }
  // Albums made before the folder was part of every album lack it.
  if (!QDir().mkpath(target.absolutePath())) {
    outcome.error =
        QStringLiteral("无法创建文件夹：") + QDir::toNativeSeparators(target.absolutePath());
    return outcome;
  }

  QString failure;
  const bool written = platform::replaceFileAtomically(path, [&](QIODevice& out) {
    const QByteArray cover = UploadCoverPicture(s, kUploadOutputKind);
    if (cover.isEmpty()) {
      failure = QStringLiteral("封面无法绘制：") + UploadSpreadName(0) +
                QStringLiteral("的页面文件无法读取");
      return false;
    }
    const int sampleSpread = SampleSpread(count);
    QByteArray preview;
    const QByteArray sample = editor::ReadOutputPreview(s, sampleSpread, preview)
                                  ? SamplePicture(preview)
                                  : QByteArray();
    if (sample.isEmpty()) {
      failure = UploadSpreadName(sampleSpread) + QStringLiteral("的页面文件无法读取：") +
                s.record.Pages[static_cast<size_t>(sampleSpread)].PageFile;
      return false;
    }
    const QByteArray info =
        platform::toCodePage(album::BuildUploadInfo(s.record, user, QString()));
    // The header goes magic, info, cover, sample, spread count. A device error here leaves failure
    // empty, so the message comes from lastWriteError.
    if (out.write(kMagic, 4) != 4 || !writePart(out, info) || !writePart(out, cover) ||
        !writePart(out, sample) || !writeInt(out, count)) {
      return false;
    }
    const auto writeAll = [&out](const UploadPictures& pictures) {
      for (const QByteArray& jpeg : pictures.jpegs) {
        if (!writePart(out, jpeg)) return false;
      }
      return true;
    };
    const auto run = [&](const std::function<UploadPictures(int)>& make,
                         const std::function<int(int, int)>& percent) {
      // MakeInOrder produces each spread's pictures and hands them to the callback by spread
      // index; a false from the callback makes the pass fail.
      const InOrderEnd end = MakeInOrder(
          count, make,
          [&](int i, UploadPictures&& pictures) {
            if (!writeAll(pictures)) return false;
            progress.setPercent(percent(i, count));
            return true;
          },
          progress, failure);
      // This is set on each pass, so a cancel in either pass is what the outcome reports.
      outcome.cancelled = end == InOrderEnd::Cancelled;
      return end == InOrderEnd::Done;
    };
    // There are two full passes over all spreads: first the spread pictures, then the print
    // pictures, each with its own percent range.
    if (!run([&s](int i) { return SpreadPictures(s, i); }, picturesPercent)) return false;
    return run([&s](int i) { return PrintPicture(s, i); }, printPercent);
  });
  if (written) {
    outcome.ok = true;
    outcome.spreads = count;
    return outcome;
  }
  // A cancel carries no error text.
  if (outcome.cancelled) return outcome;
  // The error is chosen in order: the callback's own reason, then the atomic writer's last error,
  // then a generic message naming the path.
  outcome.error = !failure.isEmpty() ? failure : platform::lastWriteError();
  if (outcome.error.isEmpty()) {
    outcome.error = QStringLiteral("无法写入上传文件：") + QDir::toNativeSeparators(path);
  }
  return outcome;
}

QString FileMd5Hex(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Md5);
  // An open, read or hash failure each gives an empty string.
  if (!hash.addData(&file) || file.error() != QFileDevice::NoError) return {};
  // The digest is lower-case hex, 32 characters for MD5.
  return QString::fromLatin1(hash.result().toHex());
}

QByteArray BuildCartPackage(const editor::AlbumSession& s, const QString& user,
                            const QString& digest) {
  // The cover here is drawn at kCoverOutputBest rather than the kind used in the upload file.
  const QByteArray cover = UploadCoverPicture(s, editor::kCoverOutputBest);
  if (cover.isEmpty()) return {};
  const QByteArray info = platform::toCodePage(album::BuildUploadInfo(s.record, user, digest));
  // The package holds the magic, the info with the digest and the cover, with no count and no
  // spread pictures.
  return QByteArray(kMagic, 4) + partBytes(info) + partBytes(cover);
}

platform::Notice UploadFileFailureNotice(const QString& error) {
  return {QStringLiteral("在生成上传文件时，发生错误") + error + QStringLiteral("\n请稍候再试。"),
          QStringLiteral("错误")};
}

}  // namespace vtl::jobs
