// The upload client (the one `Sender` and `vtl upload` use) against the real
// host on 127.0.0.1 only, bounded in size, count and time:
//   1. CLIENTS (default 10) users upload an "ALBM" file of MEGABYTES (default
//      200) each at once: all complete, every MD5 matches, the host's peak
//      resident memory grows by at most 100 MB (VmHWM against the resident
//      size before the uploads), MB/s;
//   2. the same on a fresh data folder while the host is killed with SIGKILL
//      every 2 to 5 s and started again on the same port, then each album
//      posted to the cart (also under kills): every upload completes after its
//      retries, every kept file is whole (its MD5), every cart entry names a
//      complete upload whose file is there. Rounds on fresh data folders until
//      at least KILLS (default 20) kills fell on running uploads.
// Exit 0 when every check holds; the figures on stdout.
//   upload_load HOST_PROGRAM CATALOGUE_FOLDER [CLIENTS] [MEGABYTES] [KILLS]
#include "host_start.h"
#include "online/cart_request.h"
#include "online/login.h"
#include "online/post_to_host.h"
#include "online/upload_transfer.h"
#include "platform/code_page.h"
#include "service/upload_store.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr qint64 kMemoryLimitBytes = 100LL * 1024 * 1024;

QByteArray le32(qint64 v) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return b;
}

QByteArray sized(const QByteArray& bytes) { return le32(bytes.size()) + bytes; }

QString userName(int i) { return QStringLiteral("load%1").arg(i); }

QByteArray coverJpeg(int variant) {
  QImage image(48, 32, QImage::Format_RGB32);
  image.fill(qRgb(40 + variant * 20, 120, 200));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 80);
  return bytes;
}

QByteArray infoFor(int user, int spreads, const QString& md5) {
  QString xml = QStringLiteral("<AlbumInfo><UserID>%1</UserID><AlbumSize>1</AlbumSize><AlbumProductID>3002</AlbumProductID>"
                               "<AlbumName>load %2</AlbumName><ALbumPageCount>%3</ALbumPageCount>")
                    .arg(userName(user))
                    .arg(user)
                    .arg(spreads);
  if (!md5.isEmpty()) xml += QStringLiteral("<ALbumMD5>%1</ALbumMD5>").arg(md5);
  return vtl::platform::toCodePage(xml + QStringLiteral("<TempLates/></AlbumInfo>"));
}

// A JPEG-looking picture: the start marker, noise that never forms a marker, the end marker.
QByteArray noisePicture(qint64 bytes, quint64& state) {
  QByteArray out(bytes, Qt::Uninitialized);
  char* p = out.data();
  for (qint64 i = 0; i < bytes; i += 8) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    quint64 v = state & 0x7f7f7f7f7f7f7f7fULL;
    std::memcpy(p + i, &v, std::min<qint64>(8, bytes - i));
  }
  out[0] = char(0xFF);
  out[1] = char(0xD8);
  out[bytes - 2] = char(0xFF);
  out[bytes - 1] = char(0xD9);
  return out;
}

// Writes user `user`'s "ALBM" file of about `bytes` (the bulk in the print
// pictures), written piece by piece; its MD5.
QString writeAlbum(const QString& path, int user, qint64 bytes) {
  const int spreads = 20;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  QCryptographicHash md5(QCryptographicHash::Md5);
  auto put = [&](const QByteArray& b) {
    file.write(b);
    md5.addData(b);
  };
  quint64 state = 0x9E3779B97F4A7C15ULL * quint64(user + 1);
  put("ALBM");
  put(sized(infoFor(user, spreads, {})));
  put(sized(coverJpeg(user)));
  put(sized(noisePicture(2000, state)));
  put(le32(spreads));
  for (int i = 0; i < 2 * spreads; ++i) put(sized(noisePicture(4000, state)));
  const qint64 print = std::max<qint64>(4096, bytes / spreads);
  for (int i = 0; i < spreads; ++i) put(sized(noisePicture(print, state)));
  file.close();
  return QString::fromLatin1(md5.result().toHex());
}

int freePort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
  return probe.serverPort();
}

// The host program on one port and one data folder, started again and again.
class Host {
 public:
  Host(QString program, QString catalogue, QString data, int port)
      : program_(std::move(program)), catalogue_(std::move(catalogue)), data_(std::move(data)), port_(port) {}
  ~Host() { kill(); }

  bool init() { return InitHostData(program_, data_); }
  bool start() {
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->start(program_, {QStringLiteral("--data"), data_, QStringLiteral("--listen"), QStringLiteral("127.0.0.1"),
                               QStringLiteral("--port"), QString::number(port_), QStringLiteral("--catalogue"),
                               catalogue_, QStringLiteral("--set"), QStringLiteral("max-unfinished-uploads=16"),
                               QStringLiteral("--set"), QStringLiteral("threads=16")});
    if (!process_->waitForStarted(10000)) return false;
    QString output;
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
      if (!process_->waitForReadyRead(100) && process_->state() != QProcess::Running) break;
      output += QString::fromUtf8(process_->readAll());
      if (output.contains(QStringLiteral("listening on"))) return true;
    }
    std::fprintf(stderr, "upload_load: the host did not start:\n%s\n", output.toUtf8().constData());
    return false;
  }
  void kill() {
    if (!process_) return;
    process_->kill();
    process_->waitForFinished(10000);
    process_.reset();
  }
  void stop() {
    if (!process_) return;
    process_->terminate();
    if (!process_->waitForFinished(10000)) process_->kill();
    process_.reset();
  }
  qint64 pid() const { return process_ ? process_->processId() : 0; }
  QString root() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
  const QString& data() const { return data_; }

 private:
  QString program_, catalogue_, data_;
  int port_;
  std::unique_ptr<QProcess> process_;
};

// "VmRSS" or "VmHWM" of a process in bytes; -1 when unreadable.
qint64 statusBytes(qint64 pid, const char* key) {
  QFile f(QStringLiteral("/proc/%1/status").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (line.startsWith(key)) {
      const QList<QByteArray> parts = line.simplified().split(' ');
      if (parts.size() >= 2) return parts[1].toLongLong() * 1024;
    }
  }
  return -1;
}

// Registers the users and logs each in as the program does; their tickets.
std::vector<QString> logIn(const Host& host, int clients) {
  std::vector<QString> tickets;
  httplib::Client http("127.0.0.1", QUrl(host.root()).port());
  for (int i = 0; i < clients; ++i) {
    const std::string form = "name=" + userName(i).toStdString() + "&password=password1&password2=password1";
    http.Post("/registe.aspx", form, "application/x-www-form-urlencoded");  // already there after a restart
    if (!vtl::online::ValidateLogin(host.root(), userName(i), QStringLiteral("password1"))) return {};
    tickets.push_back(vtl::online::LoginUploadTicket());
    vtl::online::ClearLogin();
  }
  return tickets;
}

struct Run {
  std::vector<vtl::online::UploadOutcome> outcomes;
  double seconds = 0;
};

Run uploadAll(const Host& host, const std::vector<QString>& tickets, const std::vector<QString>& files) {
  Run run;
  run.outcomes.resize(files.size());
  QElapsedTimer clock;
  clock.start();
  std::vector<std::thread> clients;
  for (size_t i = 0; i < files.size(); ++i) {
    clients.emplace_back([&, i] {
      vtl::online::UploadRequest request;
      request.host = host.root();
      request.ticket = tickets[i];
      request.path = files[i];
      request.retry.firstPauseMs = 200;
      request.retry.longestPauseMs = 2000;
      request.retry.giveUpAfterMs = 120000;
      run.outcomes[i] = vtl::online::RunUpload(request, nullptr);
    });
  }
  for (auto& c : clients) c.join();
  run.seconds = clock.elapsed() / 1000.0;
  return run;
}

int checkOutcomes(const Run& run, const std::vector<QString>& md5s, const char* phase) {
  int failures = 0;
  for (size_t i = 0; i < run.outcomes.size(); ++i) {
    const auto& o = run.outcomes[i];
    if (o.result != vtl::online::UploadOutcome::Result::Done) {
      std::fprintf(stderr, "%s: upload %zu did not complete: %s\n", phase, i, o.error.toUtf8().constData());
      ++failures;
    } else if (o.md5 != md5s[i]) {
      std::fprintf(stderr, "%s: upload %zu has MD5 %s, the file %s\n", phase, i, qPrintable(o.md5), qPrintable(md5s[i]));
      ++failures;
    }
  }
  return failures;
}

// Every kept file whole and named by a complete upload; every cart entry's
// upload complete and its file there.
int checkStore(const Host& host, const std::vector<QString>& md5s, bool expectCart) {
  int failures = 0;
  std::map<QString, int> wanted;
  for (const QString& m : md5s) ++wanted[m];
  QDirIterator it(host.data() + QStringLiteral("/uploads"), {QStringLiteral("*.albm")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    QCryptographicHash md5(QCryptographicHash::Md5);
    if (!f.open(QIODevice::ReadOnly) || !md5.addData(&f)) {
      std::fprintf(stderr, "kept file %s cannot be read\n", qPrintable(path));
      ++failures;
      continue;
    }
    const QString hex = QString::fromLatin1(md5.result().toHex());
    if (--wanted[hex] < 0) {
      std::fprintf(stderr, "kept file %s is corrupt or kept twice (MD5 %s)\n", qPrintable(path), qPrintable(hex));
      ++failures;
    }
  }
  for (const auto& [hex, left] : wanted) {
    if (left > 0) {
      std::fprintf(stderr, "no kept file has MD5 %s\n", qPrintable(hex));
      ++failures;
    }
  }
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check") + host.data());
  db.setDatabaseName(host.data() + QStringLiteral("/host.sqlite"));
  if (!db.open()) {
    std::fprintf(stderr, "the database does not open\n");
    return failures + 1;
  }
  QSqlQuery q(db);
  q.exec(QStringLiteral("SELECT c.upload_id, u.name_key, u.state FROM cart_entries c LEFT JOIN uploads u ON u.id = c.upload_id"));
  int entries = 0;
  while (q.next()) {
    ++entries;
    const QString id = q.value(0).toString();
    const QString file = host.data() + QStringLiteral("/uploads/") +
                         vtl::service::UploadStore::userFolderName(q.value(1).toString()) + QLatin1Char('/') + id +
                         QStringLiteral(".albm");
    if (q.value(2).toString() != QLatin1String("complete") || !QFileInfo::exists(file)) {
      std::fprintf(stderr, "cart entry for upload %s points at a missing or unfinished file\n", qPrintable(id));
      ++failures;
    }
  }
  // What the host holds of an upload that did not finish, to tell where it stuck.
  QSqlQuery open(db);
  open.exec(QStringLiteral("SELECT id, stored, size, state FROM uploads WHERE state <> 'complete'"));
  while (open.next()) {
    std::fprintf(stderr, "unfinished upload %s: %lld of %lld bytes stored, state %s\n", qPrintable(open.value(0).toString()),
                 open.value(1).toLongLong(), open.value(2).toLongLong(), qPrintable(open.value(3).toString()));
  }
  if (expectCart && entries != int(md5s.size())) {
    std::fprintf(stderr, "%d cart entries, expected %zu\n", entries, md5s.size());
    ++failures;
  }
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // figures show as they come, also into a log
  if (argc < 3) {
    std::fprintf(stderr, "usage: upload_load HOST_PROGRAM CATALOGUE_FOLDER [CLIENTS] [MEGABYTES] [KILLS]\n");
    return 2;
  }
  const QString program = QString::fromLocal8Bit(argv[1]);
  const QString catalogue = QString::fromLocal8Bit(argv[2]);
  const int clients = argc > 3 ? std::clamp(std::atoi(argv[3]), 1, 32) : 10;
  const qint64 megabytes = argc > 4 ? std::clamp(std::atoi(argv[4]), 1, 1024) : 200;
  const int kills = argc > 5 ? std::clamp(std::atoi(argv[5]), 0, 200) : 20;
  vtl::online::setPostTimeouts(5000, 20000);

  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  std::vector<QString> files, md5s;
  {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < clients; ++i) {
      files.push_back(dir.filePath(QStringLiteral("album%1").arg(i)));
      md5s.push_back(writeAlbum(files.back(), i, megabytes * 1000 * 1000));
      if (md5s.back().isEmpty()) return 1;
    }
    std::printf("generated %d files of %lld MB in %.1f s\n", clients, megabytes, clock.elapsed() / 1000.0);
  }
  const double totalMb = double(QFileInfo(files[0]).size()) * clients / 1e6;
  int failures = 0;

  // 1. Steady: all at once, the host's memory watched.
  {
    Host host(program, catalogue, dir.filePath(QStringLiteral("steady")), freePort());
    if (!host.init() || !host.start()) return 1;
    const std::vector<QString> tickets = logIn(host, clients);
    if (int(tickets.size()) != clients) {
      std::fprintf(stderr, "login failed\n");
      return 1;
    }
    const qint64 before = statusBytes(host.pid(), "VmRSS:");
    std::atomic<bool> done{false};
    std::atomic<qint64> peakRss{before};
    std::thread watch([&] {
      while (!done) {
        peakRss = std::max<qint64>(peakRss, statusBytes(host.pid(), "VmRSS:"));
        QThread::msleep(50);
      }
    });
    const Run run = uploadAll(host, tickets, files);
    done = true;
    watch.join();
    const qint64 hwm = statusBytes(host.pid(), "VmHWM:");
    const int f = checkOutcomes(run, md5s, "steady") + checkStore(host, md5s, false);
    const qint64 growth = std::max<qint64>(hwm, peakRss) - before;
    std::printf("steady: %d x %lld MB in %.1f s, %.0f MB/s; host resident %.1f MB before, peak %.1f MB "
                "(growth %.1f MB, limit 100)%s\n",
                clients, megabytes, run.seconds, totalMb / run.seconds, before / 1048576.0,
                std::max<qint64>(hwm, peakRss) / 1048576.0, growth / 1048576.0, f ? "; FAILED" : "");
    if (growth > kMemoryLimitBytes) {
      std::fprintf(stderr, "steady: the host grew by more than 100 MB\n");
      ++failures;
    }
    failures += f;
    host.stop();
    QDir(host.data()).removeRecursively();
  }

  // 2. Killed every few seconds while uploads and cart entries run; rounds on
  // fresh data folders until enough kills fell on running uploads.
  int killsDuringUploads = 0;
  for (int round = 0; round < 12 && (round == 0 || killsDuringUploads < kills); ++round) {
    Host host(program, catalogue, dir.filePath(QStringLiteral("killed%1").arg(round)), freePort());
    if (!host.init() || !host.start()) return 1;
    const std::vector<QString> tickets = logIn(host, clients);
    if (int(tickets.size()) != clients) {
      std::fprintf(stderr, "login failed\n");
      return 1;
    }
    std::atomic<bool> uploadsDone{false}, cartDone{false};
    Run run;
    std::vector<bool> inCart(clients, false);
    std::thread work([&] {
      run = uploadAll(host, tickets, files);
      uploadsDone = true;
      // Each album into its user's cart, tried again while the host is down.
      for (int i = 0; i < clients; ++i) {
        if (run.outcomes[i].result != vtl::online::UploadOutcome::Result::Done) continue;
        const QByteArray package = QByteArray("ALBM") + sized(infoFor(i, 20, run.outcomes[i].md5)) + sized(coverJpeg(i));
        for (int attempt = 0; attempt < 60 && !inCart[i]; ++attempt) {
          const vtl::online::CartAnswer answer = vtl::online::PostCartPackage(host.root(), tickets[i], package);
          if (answer.accepted()) inCart[i] = true;
          else if (answer.reached && answer.status < 500) break;
          else QThread::msleep(250);
        }
      }
      cartDone = true;
    });
    int killed = 0, killedNow = 0;
    while (!cartDone) {
      // Every few seconds, at a random moment.
      const QDeadlineTimer next(2000 + QRandomGenerator::global()->bounded(3000));
      while (!next.hasExpired() && !cartDone) QThread::msleep(20);
      if (cartDone) break;
      host.kill();
      ++killed;
      if (!uploadsDone) ++killedNow;
      if (!host.start()) return 1;
    }
    work.join();
    killsDuringUploads += killedNow;
    host.stop();
    // Looked at once more after a clean start: nothing lost since.
    if (!host.start()) return 1;
    host.stop();
    int retries = 0;
    for (const auto& o : run.outcomes) retries += o.retries;
    int carts = 0;
    for (bool c : inCart) carts += c;
    const int f = checkOutcomes(run, md5s, "killed") + checkStore(host, md5s, true);
    if (carts != clients) std::fprintf(stderr, "killed: %d of %d albums reached the cart\n", carts, clients);
    std::printf("killed, round %d: %d x %lld MB in %.1f s, %d SIGKILLs (%d during the uploads, %d retries), "
                "%d of %d in the cart, %s\n",
                round + 1, clients, megabytes, run.seconds, killed, killedNow, retries, carts, clients,
                f || carts != clients ? "FAILED" : "every file whole, every cart entry's file there");
    failures += f + (carts != clients);
    QDir(host.data()).removeRecursively();
  }
  std::printf("killed: %d SIGKILLs during uploads in all\n", killsDuringUploads);
  if (killsDuringUploads < kills) {
    std::fprintf(stderr, "killed: only %d kills during uploads, %d asked for\n", killsDuringUploads, kills);
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}
