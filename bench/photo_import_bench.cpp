// Importing photos as the photo-selection window does: each photo read for its
// EXIF date, its file size and a thumbnail of 160 pixels, listed in order;
// then copied into an album under its MD5 digest. Two sets of photos:
//
//   PhotoImport/...      40 synthetic photos of 12 megapixels (4000 x 3000
//                        JPEG, quality 90, generated once), without EXIF, or
//                        (load_exif_thumb) the same with a date and a 160 x 120
//                        EXIF thumbnail
//   PhotoImportReal/...  every JPEG photograph of the installed wallpaper
//                        package (/usr/share/wallpapers, screenshots left out;
//                        640 x 480 up to 5120 x 2880); registered only when the
//                        package is installed (scripts/setup --extras)
//
// The files are in the page cache after the first run, for every case alike.
//
//   peer_vipsthumbnail   the reference: vipsthumbnail --size 160, one process
//                        per core, each given its share of the files
//                        (thumbnails only: no date, no digest, no copy)
//   peer_imagemagick     ImageMagick's convert -thumbnail 160x160, one file a
//                        process, as many processes at once as cores
//   load                 LoadSelectedPhotos: thumbnail (EXIF thumbnail where
//                        large enough, else DCT-scaled decode) + EXIF date +
//                        file size, on the photo thread pool, listed in order
//   load_exif_thumb      the same photos carrying a 160 x 120 EXIF thumbnail
//   load_and_copy        load, then CopySelectedPhotos into a fresh album:
//                        adds the MD5 digest and the copy
//   peer_qt_scaled       a plain loop on one thread: Qt's reader decodes each
//                        photo whole, QImage::scaled makes the thumbnail
//                        (synthetic set only)
//
// The peers are left out when their program is missing. Counters:
// photos_per_s, cpu_ms (processor time of all threads, or of the peer's
// processes, per iteration), peak_MiB.
#include "bench_support.h"

#include "canvas/photo_decoder.h"
#include "editor/album_session.h"
#include "jobs/photo_copy.h"
#include "jobs/photo_load.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

#include <exiv2/exiv2.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <numeric>

using namespace vtl;

namespace {

constexpr int kPhotos = 40;
constexpr QSize kPhotoSize(4000, 3000);
constexpr int kThumb = 160;

struct Inputs {
  QStringList plain;  // no EXIF
  QStringList exif;   // the same pictures with DateTimeOriginal and a 160 x 120 thumbnail
  QString error;
};

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The photo with an EXIF block as a camera writes it: the shooting date and
// a 160 x 120 thumbnail.
bool writeWithExif(const QString& source, const QString& target, int index) {
  if (QFileInfo::exists(target)) return true;
  const QByteArray jpeg = readAll(source);
  const QImage small = canvas::decodePhotoData(jpeg, QSize(kThumb, 120))
                           .scaled(kThumb, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QByteArray thumb = bench::encodeJpeg(small, 85);
  try {
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()),
                                           static_cast<long>(jpeg.size()));
    image->readMetadata();
    Exiv2::ExifData exif;
    exif["Exif.Photo.DateTimeOriginal"] =
        QStringLiteral("2021:06:%1 10:00:00").arg(1 + index % 28, 2, 10, QLatin1Char('0')).toStdString();
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(thumb.constData()),
                                            static_cast<long>(thumb.size()));
    image->setExifData(exif);
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    io.seek(0, Exiv2::BasicIo::beg);
    const Exiv2::DataBuf buf = io.read(static_cast<long>(io.size()));
    QFile out(target);
    return out.open(QIODevice::WriteOnly) &&
           out.write(reinterpret_cast<const char*>(buf.pData_), buf.size_) == buf.size_;
  } catch (const std::exception&) {
    return false;
  }
}

Inputs& inputs() {
  static Inputs made = [] {
    Inputs in;
    const QString folder = bench::cacheFolder(QStringLiteral("photo_import"));
    QDir().mkpath(folder + QStringLiteral("/plain"));
    QDir().mkpath(folder + QStringLiteral("/exif"));
    for (int i = 0; i < kPhotos; ++i) {
      const QString name = QStringLiteral("photo_%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
      in.plain << folder + QStringLiteral("/plain/") + name;
      in.exif << folder + QStringLiteral("/exif/") + name;
    }
    std::vector<int> indices(kPhotos);
    std::iota(indices.begin(), indices.end(), 0);
    // Made once, on every core.
    const std::vector<bool> ok = QtConcurrent::blockingMapped(indices, [&](int i) {
      return bench::ensureSyntheticJpeg(in.plain[i], kPhotoSize, 700 + quint32(i), 90) &&
             writeWithExif(in.plain[i], in.exif[i], i);
    });
    if (std::find(ok.begin(), ok.end(), false) != ok.end()) in.error = QStringLiteral("cannot write the photos");
    return in;
  }();
  return made;
}

struct NoProgress : platform::Progress {};

// Every JPEG photograph of the wallpaper package.
struct RealPhotos {
  QStringList files;
};

const RealPhotos& realPhotos() {
  static const RealPhotos made = [] {
    RealPhotos real;
    QDirIterator it(QStringLiteral("/usr/share/wallpapers"), {QStringLiteral("*.jpg")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (it.fileName().startsWith(QLatin1String("screenshot"))) continue;
      real.files << path;
    }
    real.files.sort();
    return real;
  }();
  return made;
}

enum class Set { Synthetic, SyntheticExif, Real };

// The files of a set; an error text instead when they cannot be had.
QStringList filesOf(Set set, QString* error) {
  if (set == Set::Real) {
    if (realPhotos().files.isEmpty()) *error = QStringLiteral("no wallpaper photographs");
    return realPhotos().files;
  }
  const Inputs& in = inputs();
  *error = in.error;
  return set == Set::SyntheticExif ? in.exif : in.plain;
}

void reportRate(benchmark::State& state, int photos, double seconds) {
  state.counters["photos_per_s"] = seconds > 0 ? photos * double(state.iterations()) / seconds : 0;
}

// Processor time (user + system, all threads) of this process, or of the
// programs it started and waited for, in milliseconds. On a shared machine
// the wall time depends on how much of the cores the others leave; this does not.
double cpuMilliseconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Sets the counter cpu_ms: processor milliseconds per iteration.
void reportCpu(benchmark::State& state, double milliseconds) {
  state.counters["cpu_ms"] = benchmark::Counter(milliseconds, benchmark::Counter::kAvgIterations);
}

void load(benchmark::State& state, Set set, bool copy) {
  QString error;
  const QStringList files = filesOf(set, &error);
  if (!error.isEmpty()) return state.SkipWithError(qPrintable(error));
  const QString albums = bench::cacheFolder(QStringLiteral("photo_import_albums"));
  bench::PeakMemory peak;
  double seconds = 0;
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QDir(albums).removeRecursively();
    editor::AlbumSession session;
    session.albumFolder = albums + QStringLiteral("/album");
    QDir().mkpath(session.imageFolder());
    jobs::PhotoSelection selection;
    NoProgress progress;
    peak.start();
    const double cpuBefore = cpuMilliseconds(RUSAGE_SELF);
    QElapsedTimer timer;
    timer.start();
    state.ResumeTiming();
    const jobs::PhotoLoadResult loaded = jobs::LoadSelectedPhotos(selection, files, true, progress);
    if (loaded.added + loaded.duplicates != files.size()) {
      return state.SkipWithError("not every photo was listed");
    }
    if (copy) {
      const jobs::PhotoCopyResult copied = jobs::CopySelectedPhotos(selection, session, progress);
      if (!copied.failures.isEmpty()) return state.SkipWithError("a photo was not copied");
    }
    seconds += timer.nsecsElapsed() / 1e9;
    cpu += cpuMilliseconds(RUSAGE_SELF) - cpuBefore;
    bench::reportPeakMemory(state, "peak_MiB", peak.peakBytes());
  }
  reportRate(state, int(files.size()), seconds);
  reportCpu(state, cpu);
}

void PeerQtScaled(benchmark::State& state) {
  QString error;
  const QStringList files = filesOf(Set::Synthetic, &error);
  if (!error.isEmpty()) return state.SkipWithError(qPrintable(error));
  bench::PeakMemory peak;
  double seconds = 0;
  double cpu = 0;
  for (auto _ : state) {
    peak.start();
    const double cpuBefore = cpuMilliseconds(RUSAGE_SELF);
    QElapsedTimer timer;
    timer.start();
    for (const QString& path : files) {
      QImageReader reader(path);
      reader.setAllocationLimit(512);
      const QImage thumb = reader.read().scaled(kThumb, kThumb, Qt::KeepAspectRatio,
                                                Qt::SmoothTransformation);
      if (thumb.isNull()) return state.SkipWithError("Qt could not read a photo");
      benchmark::DoNotOptimize(thumb.constBits());
    }
    seconds += timer.nsecsElapsed() / 1e9;
    cpu += cpuMilliseconds(RUSAGE_SELF) - cpuBefore;
    bench::reportPeakMemory(state, "peak_MiB", peak.peakBytes());
  }
  reportRate(state, int(files.size()), seconds);
  reportCpu(state, cpu);
}

// Runs `commands` (program and arguments each), `parallel` at a time; false
// when one fails.
bool runAll(const QString& program, const std::vector<QStringList>& commands, int parallel) {
  std::deque<std::unique_ptr<QProcess>> running;
  auto finishOne = [&] {
    std::unique_ptr<QProcess> process = std::move(running.front());
    running.pop_front();
    return process->waitForFinished(-1) && process->exitStatus() == QProcess::NormalExit &&
           process->exitCode() == 0;
  };
  for (const QStringList& args : commands) {
    if (int(running.size()) >= parallel && !finishOne()) return false;
    auto process = std::make_unique<QProcess>();
    // Their warnings (e.g. about odd XMP blocks) are not ours to show.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(program, args);
    running.push_back(std::move(process));
  }
  while (!running.empty()) {
    if (!finishOne()) return false;
  }
  return true;
}

// Times a peer program run once per command, `processes` at a time: wall
// time as a photo rate, and the processor time of the children.
void timePeerProcesses(benchmark::State& state, const QString& program,
                       const std::vector<QStringList>& commands, int processes, int photos,
                       const char* failure) {
  double seconds = 0;
  double cpu = 0;
  for (auto _ : state) {
    const double cpuBefore = cpuMilliseconds(RUSAGE_CHILDREN);
    QElapsedTimer timer;
    timer.start();
    if (!runAll(program, commands, processes)) return state.SkipWithError(failure);
    seconds += timer.nsecsElapsed() / 1e9;
    cpu += cpuMilliseconds(RUSAGE_CHILDREN) - cpuBefore;
  }
  reportRate(state, photos, seconds);
  reportCpu(state, cpu);
}

void PeerVipsThumbnail(benchmark::State& state, Set set, const QString& program) {
  QString error;
  const QStringList files = filesOf(set, &error);
  if (!error.isEmpty()) return state.SkipWithError(qPrintable(error));
  const QString out = bench::cacheFolder(QStringLiteral("photo_import_vips"));
  const int processes = std::max(1, QThread::idealThreadCount());
  // One process per core, each with its share; each its own output folder,
  // as the wallpapers repeat their file names.
  std::vector<QStringList> commands;
  for (int p = 0; p < processes; ++p) {
    QDir().mkpath(out + QStringLiteral("/%1").arg(p));
    QStringList args{QStringLiteral("--size"), QString::number(kThumb), QStringLiteral("-o"),
                     out + QStringLiteral("/%1/%s_tn.jpg").arg(p)};
    for (qsizetype i = p; i < files.size(); i += processes) args << files[i];
    commands.push_back(args);
  }
  timePeerProcesses(state, program, commands, processes, int(files.size()),
                    "vipsthumbnail failed");
}

void PeerImageMagick(benchmark::State& state, Set set, const QString& program) {
  QString error;
  const QStringList files = filesOf(set, &error);
  if (!error.isEmpty()) return state.SkipWithError(qPrintable(error));
  const QString out = bench::cacheFolder(QStringLiteral("photo_import_magick"));
  const int processes = std::max(1, QThread::idealThreadCount());
  std::vector<QStringList> commands;
  for (qsizetype i = 0; i < files.size(); ++i) {
    commands.push_back({files[i], QStringLiteral("-thumbnail"),
                        QStringLiteral("%1x%1").arg(kThumb),
                        out + QStringLiteral("/tn_%1.jpg").arg(i)});
  }
  timePeerProcesses(state, program, commands, processes, int(files.size()), "convert failed");
}

void add(const std::string& name, std::function<void(benchmark::State&)> fn) {
  benchmark::RegisterBenchmark(name.c_str(), [fn](benchmark::State& state) { fn(state); })
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
}

// The reference is registered first in each group: scripts/bench takes a
// group's first peer. Debian names ImageMagick's convert "convert-im6.q16";
// "convert" itself may be another program of that name.
const bool registered = [] {
  const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
  const QString magick = QStandardPaths::findExecutable(QStringLiteral("convert-im6.q16"));
  const bool real = QFileInfo(QStringLiteral("/usr/share/wallpapers")).isDir();
  struct Group { const char* name; Set plain; bool wanted; };
  for (const Group& g : {Group{"PhotoImport", Set::Synthetic, true},
                         Group{"PhotoImportReal", Set::Real, real}}) {
    if (!g.wanted) continue;
    const std::string group = g.name;
    const Set set = g.plain;
    if (!vips.isEmpty()) {
      add(group + "/peer_vipsthumbnail",
          [set, vips](benchmark::State& st) { PeerVipsThumbnail(st, set, vips); });
    }
    add(group + "/load", [set](benchmark::State& st) { load(st, set, false); });
    if (set == Set::Synthetic) {
      add(group + "/load_exif_thumb",
          [](benchmark::State& st) { load(st, Set::SyntheticExif, false); });
    }
    add(group + "/load_and_copy", [set](benchmark::State& st) { load(st, set, true); });
    if (!magick.isEmpty()) {
      add(group + "/peer_imagemagick",
          [set, magick](benchmark::State& st) { PeerImageMagick(st, set, magick); });
    }
    if (set == Set::Synthetic) add(group + "/peer_qt_scaled", &PeerQtScaled);
  }
  return true;
}();

}  // namespace

VTL_BENCHMARK_MAIN()
