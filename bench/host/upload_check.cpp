// The host's upload receiver, on 127.0.0.1 only, bounded in size and time:
//   1. one album file of MEGABYTES (default 200) in 4 MiB chunks: MB/s, and
//      the host's peak resident memory (it must not hold the file);
//   2. ROUNDS (default 10) times: uploads, finishes and cart entries running
//      while the host is killed with SIGKILL at a random moment, restarted,
//      and checked: every part file cut back to its stored offset, every
//      completed upload's file whole (its MD5), every cart entry's upload
//      complete and its cover there, every answered finish and cart entry kept.
//   host_upload_check HOST_PROGRAM CATALOGUE_FOLDER [ROUNDS] [MEGABYTES]
#include "host_start.h"

#include "online/login_request.h"
#include "online/scramble.h"
#include "platform/code_page.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <httplib.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>

namespace {

// The single account used for every upload and cart entry; writeAlbum and cartPackage put kUser
// into the UserID field, so the packages name the user the ticket was issued for.
const char kUser[] = "uploader";
const char kPassword[] = "upload-password";

// Little-endian, low four bytes only: 300 (0x12C) becomes 2C 01 00 00.
QByteArray le32(qint64 v) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return b;
}

// Writes an "ALBM" file of about `bytes` (ten spreads, the bulk in the print
// pictures) and returns its MD5; `variant` makes files of the same size differ.
QString writeAlbum(const QString& path, qint64 bytes, int variant) {
  const int spreads = 10;
  const QByteArray info = vtl::platform::toCodePage(
      QStringLiteral("<AlbumInfo><UserID>%1</UserID><AlbumSize>1</AlbumSize><AlbumName>bench %2</AlbumName>"
                     "<ALbumPageCount>%3</ALbumPageCount></AlbumInfo>")
          .arg(QLatin1String(kUser))
          .arg(variant)
          .arg(spreads));
  // A 1000-byte blob that starts with the JPEG start marker FF D8, reused for every small picture
  // slot.
  const QByteArray small = QByteArray("\xFF\xD8", 2) + QByteArray(998, 's');
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  QCryptographicHash md5(QCryptographicHash::Md5);
  auto put = [&](const QByteArray& b) {
    file.write(b);
    md5.addData(b);
  };
  // Header: magic, length-prefixed info XML, two small blobs, then the spread count; every put
  // goes into both the file and the MD5, so the returned hash covers exactly the bytes written.
  put("ALBM" + le32(info.size()) + info + le32(small.size()) + small + le32(small.size()) + small + le32(spreads));
  for (int i = 0; i < 2 * spreads; ++i) put(le32(small.size()) + small);
  // For 200 MiB each print picture is 20971520 bytes: the 2-byte marker, then 19 full 1 MiB blocks
  // and one of 1048574; the floor of 2 leaves room for the marker on tiny sizes.
  const qint64 print = std::max<qint64>(2, bytes / spreads);
  QByteArray block(1 << 20, '\0');
  for (int i = 0; i < spreads; ++i) {
    put(le32(print) + QByteArray("\xFF\xD8", 2));
    for (qint64 left = print - 2; left > 0;) {
      const qint64 n = std::min<qint64>(left, block.size());
      // The fill letter depends on variant and spread (variant 1, spread 0 gives 'b'), so files of
      // equal size still get different MD5s.
      block.fill(static_cast<char>('a' + (variant + i) % 26));
      put(block.left(n));
      left -= n;
    }
  }
  return QString::fromLatin1(md5.result().toHex());
}

// The cart package: user and upload MD5 in the info XML, then a 502-byte cover; the MD5 is what
// checkStore later uses to tie a stored entry back to its upload.
QByteArray cartPackage(const QString& md5) {
  const QByteArray info = vtl::platform::toCodePage(
      QStringLiteral("<AlbumInfo><UserID>%1</UserID><ALbumMD5>%2</ALbumMD5></AlbumInfo>").arg(QLatin1String(kUser), md5));
  const QByteArray cover = QByteArray("\xFF\xD8", 2) + QByteArray(500, 'c');
  return "ALBM" + le32(info.size()) + info + le32(cover.size()) + cover;
}

// Parses "key=value" lines, splitting at the first '='; lines with no key are dropped, and a
// repeated key keeps its last value. "id=7\noffset=0" gives {id: 7, offset: 0}.
QMap<QString, QString> fields(const std::string& body) {
  QMap<QString, QString> out;
  for (const QString& line : QString::fromStdString(body).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals > 0) out.insert(line.left(equals), line.mid(equals + 1));
  }
  return out;
}

// Phase 1 registers the account and ignores the answer; phase 2 reuses the same data folder, where
// it already exists. The login body is built as the desktop client builds it, and the ticket comes
// back in a response header; empty when the host does not answer.
QString ticketFor(httplib::Client& client, bool registerFirst) {
  if (registerFirst) {
    client.Post("/registe.aspx",
                std::string("name=") + kUser + "&password=" + kPassword + "&password2=" + kPassword,
                "application/x-www-form-urlencoded");
  }
  const QByteArray body = vtl::online::LoginRequestBody(QString::fromLatin1(vtl::online::kDefaultScrambleKey),
                                                        QLatin1String(kUser), QLatin1String(kPassword));
  auto r = client.Post("/validate.aspx", body.constData(), static_cast<size_t>(body.size()),
                       "multipart/form-data, boundary=-----------------------------9876543210123");
  return r ? QString::fromStdString(r->get_header_value("X-Upload-Ticket")) : QString();
}

// Sends the file from its stored offset on, then finishes it. The finish
// answer's status (0 when the host went away).
int upload(httplib::Client& client, const QString& ticket, const QString& path, const QString& md5,
           const std::atomic<bool>& stop) {
  const httplib::Headers headers{{"X-Upload-Ticket", ticket.toStdString()}};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  // The start answer gives the upload id, the chunk size and the offset the host has already
  // stored, so a file started in an earlier round resumes there instead of at zero.
  auto started = client.Post("/upload/start", headers,
                             "name=bench&size=" + std::to_string(file.size()) + "&md5=" + md5.toStdString(),
                             "application/x-www-form-urlencoded");
  if (!started || started->status != 200) return 0;
  const auto f = fields(started->body);
  const std::string id = f.value(QStringLiteral("id")).toStdString();
  const qint64 chunk = f.value(QStringLiteral("chunk")).toLongLong();
  qint64 offset = f.value(QStringLiteral("offset")).toLongLong();
  while (offset < file.size() && !stop.load()) {
    file.seek(offset);
    const QByteArray bytes = file.read(chunk);
    auto r = client.Put(("/upload/" + id + "?offset=" + std::to_string(offset)).c_str(), headers, bytes.constData(),
                        static_cast<size_t>(bytes.size()), "application/octet-stream");
    // Both 200 and 409 carry the host's offset, and the client always continues from it, so a
    // mismatch makes it jump to where the host is rather than fail.
    if (!r || (r->status != 200 && r->status != 409)) return 0;
    offset = fields(r->body).value(QStringLiteral("offset")).toLongLong();
  }
  // A stop raised during the last chunk still skips the finish, so a finish is only counted when
  // it was actually sent and answered.
  if (stop.load()) return 0;
  auto finished = client.Post(("/upload/" + id + "/finish").c_str(), headers, "", "text/plain");
  return finished ? finished->status : 0;
}

// VmHWM in /proc/PID/status is the peak resident set in kB: "VmHWM:   123456 kB" gives 123456; -1
// when the file or the line is missing.
long peakResidentKiB(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  }
  return -1;
}

// Hashes the whole file by reading it through the device; empty when it cannot be opened.
QString md5OfFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Md5);
  hash.addData(&f);
  return QString::fromLatin1(hash.result().toHex());
}

// Everything the host promised, read from its database and data folder while
// it serves nothing (just restarted).
int checkStore(const QString& data, const std::set<QString>& finished, const std::set<QString>& carted) {
  int faults = 0;
  // Uses the "check" connection added in main, which must be open for the call.
  QSqlDatabase db = QSqlDatabase::database(QStringLiteral("check"));
  QSqlQuery q(db);
  q.exec(QStringLiteral("SELECT id, name_key, md5, size, stored, state FROM uploads"));
  std::set<QString> complete;
  while (q.next()) {
    const QString id = q.value(0).toString();
    // Finds this upload's files by "ID.*" anywhere under uploads; the .part and .albm filters
    // below are substring matches on the full path.
    QDirIterator it(data + QStringLiteral("/uploads"), {id + QStringLiteral(".*")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext()) files << it.next();
    const QString part = files.filter(QStringLiteral(".part")).value(0);
    const QString kept = files.filter(QStringLiteral(".albm")).value(0);
    // A complete upload must have only its kept file, whose MD5 matches the stored one; any other
    // state must have only a part file exactly as long as the stored offset (column 4).
    if (q.value(5).toString() == QLatin1String("complete")) {
      complete.insert(q.value(2).toString());
      if (kept.isEmpty() || !part.isEmpty() || md5OfFile(kept) != q.value(2).toString()) {
        std::fprintf(stderr, "upload %s is complete but its file is not whole\n", id.toLatin1().constData());
        ++faults;
      }
    } else if (part.isEmpty() || !kept.isEmpty() || QFileInfo(part).size() != q.value(4).toLongLong()) {
      std::fprintf(stderr, "upload %s: the part file does not hold the stored offset\n", id.toLatin1().constData());
      ++faults;
    }
  }
  // Every finish the host answered with 200 must now be a complete upload, matched by MD5.
  for (const QString& md5 : finished) {
    if (!complete.count(md5)) {
      std::fprintf(stderr, "a finish was answered but upload %s is not complete\n", md5.toLatin1().constData());
      ++faults;
    }
  }
  QSqlQuery cart(db);
  // The LEFT JOIN keeps entries whose upload row is gone; their state is then null, which is not
  // "complete", so they are counted as faults.
  cart.exec(QStringLiteral(
      "SELECT c.id, u.state, u.md5 FROM cart_entries c LEFT JOIN uploads u ON u.id = c.upload_id"));
  std::set<QString> inCart;
  while (cart.next()) {
    inCart.insert(cart.value(2).toString());
    // The cover must exist as covers/ENTRY_ID.jpg in any subfolder.
    QDirIterator it(data + QStringLiteral("/covers"), {cart.value(0).toString() + QStringLiteral(".jpg")},
                    QDir::Files, QDirIterator::Subdirectories);
    if (cart.value(1).toString() != QLatin1String("complete") || !it.hasNext()) {
      std::fprintf(stderr, "cart entry %s names a missing upload or cover\n", cart.value(0).toString().toLatin1().constData());
      ++faults;
    }
  }
  for (const QString& md5 : carted) {
    if (!inCart.count(md5)) {
      std::fprintf(stderr, "a cart entry was answered but is not stored (%s)\n", md5.toLatin1().constData());
      ++faults;
    }
  }
  return faults;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: host_upload_check HOST_PROGRAM CATALOGUE_FOLDER [ROUNDS] [MEGABYTES]\n");
    return 2;
  }
  const QString program = QString::fromLocal8Bit(argv[1]);
  const QString catalogue = QString::fromLocal8Bit(argv[2]);
  // Rounds are clamped to 1..50 (default 10) and the size to 1..1024 MiB (default 200).
  const int rounds = argc > 3 ? std::clamp(std::atoi(argv[3]), 1, 50) : 10;
  const qint64 megabytes = argc > 4 ? std::clamp(std::atoi(argv[4]), 1, 1024) : 200;

  QTemporaryDir dir;
  const QString data = dir.filePath(QStringLiteral("data"));
  if (!InitHostData(program, data)) return 1;
  QStringList arguments{QStringLiteral("--data"), data, QStringLiteral("--port"), QStringLiteral("0"),
                        QStringLiteral("--catalogue"), catalogue, QStringLiteral("--set"),
                        QStringLiteral("max-unfinished-uploads=100")};

  // 1. One large upload, timed, with the host's peak memory.
  const QString big = dir.filePath(QStringLiteral("big.albm"));
  // The floor: writing the same bytes to the same disk once, with their MD5.
  QElapsedTimer floorTimer;
  floorTimer.start();
  // The floor time covers writing the file, hashing it and the fsync below, which makes it reach
  // the disk before the clock stops.
  const QString bigMd5 = writeAlbum(big, megabytes << 20, 0);
  {
    QFile synced(big);
    synced.open(QIODevice::ReadWrite);
    synced.flush();
    ::fsync(synced.handle());
  }
  const double floorSeconds = floorTimer.nsecsElapsed() / 1e9;
  double rate = 0;
  long peakKiB = 0;
  {
    QProcess host;
    const int port = StartHost(host, program, arguments);
    if (port < 0) return 1;
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(60, 0);
    const QString ticket = ticketFor(client, true);
    // VmHWM is read before the upload and again before terminate, while /proc still has the
    // process; the first value shows what startup alone used.
    const long before = peakResidentKiB(host.processId());
    QElapsedTimer timer;
    timer.start();
    std::atomic<bool> stop{false};
    // Nothing sets this stop, so the upload runs until it completes or fails.
    const int status = upload(client, ticket, big, bigMd5, stop);
    const double seconds = timer.nsecsElapsed() / 1e9;
    peakKiB = peakResidentKiB(host.processId());
    host.terminate();
    host.waitForFinished();
    if (status != 200) {
      std::fprintf(stderr, "the large upload was not accepted (%d)\n", status);
      return 1;
    }
    // MiB/s over the file's real size, which is a little above the requested megabytes because of
    // the headers: 200 MiB in 4 s gives 50.
    rate = static_cast<double>(QFileInfo(big).size()) / (1 << 20) / seconds;
    std::printf("large upload: %lld MiB in %.1f s, %.0f MiB/s (floor: written locally in %.1f s); "
                "host peak memory %ld MiB (%ld MiB before)\n",
                static_cast<long long>(megabytes), seconds, rate, floorSeconds, peakKiB / 1024, before / 1024);
    QFile::remove(big);
  }

  // 2. Killed while uploads, finishes and cart entries run.
  arguments << QStringLiteral("--set") << QStringLiteral("upload-chunk-bytes=1048576");
  // Opened only right after a restart, while nothing uploads, and closed again before the burst.
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
  db.setDatabaseName(data + QStringLiteral("/host.sqlite"));
  std::set<QString> finished, carted;
  std::mutex answered;
  std::atomic<int> variant{1};
  // Only the uploader thread writes these, and each round joins its thread before the next one
  // starts one, so they carry over between rounds without overlapping.
  QString variantMd5;  // of the file of `writtenVariant`, kept across rounds for resuming
  int writtenVariant = 0;
  int faults = 0;
  // The last pass (round == rounds) only restarts the host and checks what the final kill left,
  // then stops it without a burst.
  for (int round = 0; round <= rounds; ++round) {
    QProcess host;
    const int port = StartHost(host, program, arguments);
    if (port < 0) return 1;
    db.open();
    {
      std::lock_guard lock(answered);
      faults += checkStore(data, finished, carted);
    }
    db.close();
    if (round == rounds) {
      host.terminate();
      host.waitForFinished();
      break;
    }
    std::atomic<bool> stop{false};
    std::thread uploader([&] {
      httplib::Client client("127.0.0.1", port);
      client.set_connection_timeout(2, 0);
      client.set_read_timeout(10, 0);
      // An empty ticket makes the start request fail, upload returns 0 and the thread ends.
      const QString ticket = ticketFor(client, false);
      while (!stop.load()) {
        // Twelve MiB files; the same variant is resumed until it completes.
        const int v = variant.load();
        const QString path = dir.filePath(QStringLiteral("v%1.albm").arg(v));
        // When the last round died before this variant completed, its file and MD5 are still
        // there, so the upload resumes from the host's offset instead of writing a new file.
        if (writtenVariant != v) {
          variantMd5 = writeAlbum(path, qint64(12) << 20, v);
          writtenVariant = v;
        }
        const QString md5 = variantMd5;
        const int status = upload(client, ticket, path, md5, stop);
        // 0 means the host is gone or stop is set: this round's burst is over.
        if (status == 0) break;
        if (status != 200) {
          std::fprintf(stderr, "finish answered %d\n", status);
          break;
        }
        {
          std::lock_guard lock(answered);
          // Recorded only after a 200 finish, so checkStore expects each of these MD5s to be a
          // complete upload.
          finished.insert(md5);
        }
        const QByteArray package = cartPackage(md5);
        auto r = client.Post("/Upload_ASHX/AddProToCart.ashx?sf=1", {{"X-Upload-Ticket", ticket.toStdString()}},
                             package.constData(), static_cast<size_t>(package.size()), "application/octet-stream");
        if (!r) break;
        // Only a 303 answer counts as a kept cart entry.
        if (r->status == 303) {
          std::lock_guard lock(answered);
          carted.insert(md5);
        }
        // A break before this point leaves the file and the variant in place for the next round.
        QFile::remove(path);
        ++variant;
      }
    });
    // Kills the host between 100 and 1499 ms into the burst; the stop is raised only after it has
    // exited, so the client's pending request fails first.
    QThread::msleep(100 + QRandomGenerator::global()->bounded(1400));
    host.kill();
    host.waitForFinished();
    stop = true;
    uploader.join();
  }
  std::printf("upload kill check: %d rounds, %zu uploads finished, %zu put in the cart, %d faults\n", rounds,
              finished.size(), carted.size(), faults);
  return faults == 0 ? 0 : 1;
}
