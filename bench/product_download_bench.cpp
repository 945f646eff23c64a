// Product download: a product of 20 spreads whose 40 templates (512 KiB each)
// are all missing, fetched from a server on 127.0.0.1, each checked and
// written durably, then the product album file written.
//
//   ProductDownload/download  the download as the download window runs it
//   ProductDownload/floor     the same 41 files fetched with plain HTTP/1.0
//                             GETs on raw sockets and written with the
//                             durable writer: the transfer and the writes no
//                             download can do without
//
// Counters: MiB (bytes fetched per iteration).
#include "bench_support.h"

#include "online/product_download.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"
#include "template/template_writer.h"

#include <QDir>
#include <QHash>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <thread>

using namespace vtl;

namespace {

constexpr int kSpreads = 20;
constexpr int kTemplateBytes = 512 * 1024;

// Serves fixed files over HTTP/1.0 on a loopback port, one connection at a time.
class FileServer {
 public:
  // Listens at once; serves once started.
  FileServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listener, 16);
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
    // Binding left the port at zero, so the system chose a free loopback port; getsockname reads
    // it back so the URLs and rawGet can reach the server.
    m_port = ntohs(address.sin_port);
  }
  // The files are moved in before the thread starts and never change afterwards, so serve reads
  // m_files without a lock; call this only once per server.
  void start(QHash<QByteArray, QByteArray> files) {
    m_files = std::move(files);
    m_thread = std::thread([this] { serve(); });
  }
  // Setting m_stop first lets serve see it within one 50 ms poll (or after its current
  // connection), so the join cannot wait forever on an idle listener.
  ~FileServer() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    ::close(m_listener);
  }
  quint16 port() const { return m_port; }

 private:
  void serve() {
    while (!m_stop) {
      pollfd listening{m_listener, POLLIN, 0};
      // The 50 ms timeout is what lets the loop recheck m_stop; a timeout or a poll error just
      // loops again.
      if (::poll(&listening, 1, 50) <= 0) continue;
      const int client = ::accept(m_listener, nullptr, nullptr);
      if (client < 0) continue;
      QByteArray request;
      char buffer[4096];
      // Reads until the blank line that ends the headers; if the peer closes or recv fails first,
      // the partial request is used as it is.
      while (!request.contains("\r\n\r\n")) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, n);
      }
      // The target is the second space-separated word of the request line: "GET /d HTTP/1.0" gives
      // "/d", and a malformed request gives an empty target.
      const QByteArray target = request.split(' ').value(1);
      const QByteArray body = m_files.value(target);
      // An unknown target gets a 404 with Content-Length 0 and no body.
      const QByteArray response = (m_files.contains(target) ? "HTTP/1.0 200 OK\r\n" : "HTTP/1.0 404 Not Found\r\n") +
                                  QByteArray("Content-Type: application/octet-stream\r\nContent-Length: ") +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body;
      // send may take only part of the buffer, so this loops until everything is sent; a failed
      // send abandons this client.
      for (qsizetype sent = 0; sent < response.size();) {
        const ssize_t n = ::send(client, response.constData() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += n;
      }
      ::close(client);
    }
  }
  QHash<QByteArray, QByteArray> m_files;
  int m_listener = -1;
  quint16 m_port = 0;
  // Atomic because the destructor writes it on one thread while serve reads it on the server
  // thread.
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// A plain GET on a raw socket: the body, or nothing.
QByteArray rawGet(quint16 port, const QByteArray& target) {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  QByteArray response;
  if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const QByteArray request = "GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    ::send(socket, request.constData(), request.size(), MSG_NOSIGNAL);
    char buffer[65536];
    // Reads until the server closes the connection, which it does after every response.
    for (ssize_t n; (n = ::recv(socket, buffer, sizeof buffer, 0)) > 0;) response.append(buffer, n);
  }
  ::close(socket);
  // Keeps what follows the first blank line, so the status line is ignored: a 404 or a failed
  // connect both give an empty result.
  return response.mid(response.indexOf("\r\n\r\n") + 4);
}

struct Site {
  QTemporaryDir app;
  std::unique_ptr<FileServer> server;
  QList<QByteArray> targets;  // the description first
  // Sum of all 41 served bodies (40 templates and the description); the MiB counter is derived
  // from it.
  qint64 bytes = 0;
};

Site& site() {
  // Built on the first call and shared by both benchmarks; the server is created first because the
  // description's URLs contain its port.
  static Site s = [] {
    Site made;
    made.server = std::make_unique<FileServer>();
    const QString root = QStringLiteral("http://127.0.0.1:") + QString::number(made.server->port());
    // A fixed seed gives the same template bytes on every run.
    std::mt19937 random(7);
    QHash<QByteArray, QByteArray> files;
    // Holds the written templates only until they are read into memory; it is removed when this
    // lambda returns.
    QTemporaryDir scratch;
    QString description = QStringLiteral("<AlbumInfo><AlbumID>B1</AlbumID><AlbumSize>1</AlbumSize>"
                                         "<ALbumPageCount>%1</ALbumPageCount><TempLates>").arg(kSpreads);
    // For spread n, side s, the id is "Tn_s": n=3, s=1 gives T3_1, served at /template/T3_1.tpt.
    for (int n = 1; n <= kSpreads; ++n) {
      description += QStringLiteral("<TempLateINDEX%1>").arg(n);
      for (int side = 0; side < 2; ++side) {
        const QString id = QStringLiteral("T%1_%2").arg(n).arg(side);
        // Random layers: nothing compresses or repeats on the way.
        QByteArray layers(kTemplateBytes, Qt::Uninitialized);
        for (char& c : layers) c = static_cast<char>(random());
        templates::TemplateHeader header;
        header.name = id.toLatin1();
        const QString path = scratch.filePath(id);
        templates::WriteTemplateFile(path, header, QByteArray(), layers);
        const QByteArray target = "/template/" + id.toLatin1() + ".tpt";
        files.insert(target, *platform::readWholeFile(path));
        made.targets << target;
        description += QStringLiteral("<TemplateID%1>%2</TemplateID%1>"
                                      "<TemplateDownloadUrl%1>%3/template/%2.tpt</TemplateDownloadUrl%1>")
                           .arg(side).arg(id, root);
      }
      description += QStringLiteral("</TempLateINDEX%1>").arg(n);
    }
    description += QStringLiteral("</TempLates></AlbumInfo>");
    files.insert("/d", description.toUtf8());
    // Put first, so floor fetches the description before the templates.
    made.targets.prepend("/d");
    for (const QByteArray& bytes : files) made.bytes += bytes.size();
    made.server->start(files);
    // Points the app folder at the temporary directory, then creates its folder layout.
    platform::setAppFolder(made.app.path());
    platform::ensureAppFolderLayout();
    return made;
  }();
  return s;
}

// Every template and product gone, so each iteration downloads all of them.
void emptyDataFolders() {
  for (const char* folder : {platform::kTemplateFolder, platform::kAlbumTypeFolder}) {
    QDir dir(platform::appPath(QString::fromLatin1(folder)));
    // Recreated empty, so the folders exist but hold nothing.
    dir.removeRecursively();
    dir.mkpath(QStringLiteral("."));
  }
}

void download(benchmark::State& state) {
  Site& s = site();
  const QString request = QStringLiteral("127.0.0.1:") + QString::number(s.server->port()) + QStringLiteral("/d");
  const QString root = QStringLiteral("http://127.0.0.1:") + QString::number(s.server->port());
  for (auto _ : state) {
    // Emptying the folders is left out of the timing.
    state.PauseTiming();
    emptyDataFolders();
    state.ResumeTiming();
    // The request is host:port/d with no scheme; the server's base URL is passed separately as
    // root.
    online::ProductDownload job(request, online::FromProductWindow, root);
    const online::DownloadOutcome outcome = job.run();
    // If templates were left over from a previous iteration, fewer than 40 would be fetched, so
    // the count is checked along with the result.
    if (outcome.result != online::DownloadOutcome::Done || outcome.templatesFetched != 2 * kSpreads) {
      state.SkipWithError(qPrintable(QStringLiteral("download failed: ") + outcome.reason));
      return;
    }
  }
  // Forty files of a little over 512 KiB each, plus the description, come to just over 20 MiB.
  state.counters["MiB"] = static_cast<double>(s.bytes) / (1 << 20);
}

void floor(benchmark::State& state) {
  Site& s = site();
  for (auto _ : state) {
    state.PauseTiming();
    emptyDataFolders();
    state.ResumeTiming();
    const QString folder = platform::appPath(QString::fromLatin1(platform::kTemplateFolder));
    for (const QByteArray& target : s.targets) {
      const QByteArray bytes = rawGet(s.server->port(), target);
      // Each file is named by the part after the last slash ("/template/T1_0.tpt" gives
      // "T1_0.tpt", "/d" gives "d"), and all 41 go to the template folder; an empty body counts as
      // a failure.
      if (bytes.isEmpty() || !platform::writeFileAtomically(folder + QLatin1Char('/') + QString::fromLatin1(target.mid(target.lastIndexOf('/') + 1)), bytes)) {
        state.SkipWithError("fetch failed");
        return;
      }
    }
  }
  state.counters["MiB"] = static_cast<double>(s.bytes) / (1 << 20);
}

}  // namespace

// Real time is used because the work also happens on the server thread and on disk, not only on
// the benchmark thread.
BENCHMARK(download)->Name("ProductDownload/download")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(floor)->Name("ProductDownload/floor")->UseRealTime()->Unit(benchmark::kMillisecond);

VTL_BENCHMARK_MAIN();
