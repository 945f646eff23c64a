// The upload file of a whole book: a landscape album of 25 spreads (681 x 500
// canvas pages at display scale 5, so 6810 x 2500 print pictures), each
// spread with six photo frames holding 6-megapixel photos (3000 x 2000 JPEG,
// quality 90; 24 photos, each on every fourth spread). The album is made once
// in the bench cache and opened as `vtl` opens it; the photo cache is emptied
// before each iteration. One iteration is one whole file (`Iterations(1)`).
//
//   UploadFile/both_cores      WriteUploadFile as the job runs it: the print
//                              pictures made on the pixel pool, one per core,
//                              and streamed into the file in spread order
//   UploadFile/peer_one_core   the same work in the same program with every
//                              thread of the process held on one core: what
//                              the parallel writer is measured against
//
// Counters: peak_MiB, the resident high-water mark of an iteration above
// what was resident before it; file_MiB, the upload file's size; cpu_s, the
// processor time of every thread over the iteration (on a shared machine the
// wall time follows the load, the processor time shows that the work is the
// same in both cases).
#include "bench_support.h"
#include "bench_support_album.h"

#include "canvas/photo_decoder.h"
#include "editor/album_open.h"
#include "editor/album_save.h"
#include "editor/page_file.h"
#include "jobs/upload_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sched.h>
#include <time.h>

using namespace vtl;

namespace {

constexpr int kSpreads = 25;
constexpr QSize kPhotoSize(3000, 2000);
constexpr int kPhotoSets = 4;  // spread i uses the six photos of set i mod 4

QString albumFile() {
  return QDir(bench::cacheFolder(QStringLiteral("upload_file")))
      .filePath(QStringLiteral("album/bench.alb"));
}

// Writes the album once; later runs open what is there.
QString makeAlbum() {
  if (QFileInfo::exists(albumFile())) return {};
  editor::AlbumSession s;
  if (QString error = bench::SetUpBenchAlbum(s, QStringLiteral("upload_file")); !error.isEmpty()) {
    return error;
  }
  for (int i = 0; i < kSpreads; ++i) {
    quint32 seed = 1 + static_cast<quint32>((i % kPhotoSets) * 6);
    if (QString error = bench::AddSixPhotoSpread(s, kPhotoSize, seed); !error.isEmpty()) {
      return error;
    }
    if (!editor::SavePageFile(s, s.pageFilePath(i))) return QStringLiteral("cannot save a page");
  }
  if (!editor::SaveAlbumFile(s, albumFile())) return QStringLiteral("cannot save the album");
  return {};
}

struct Album {
  editor::AlbumSession s;
  QString error;
};

Album& album() {
  static Album instance = [] {
    Album a;
    a.error = makeAlbum();
    if (a.error.isEmpty() && (!editor::ReadAlbum(a.s, albumFile(), nullptr) ||
                              static_cast<int>(a.s.record.Pages.size()) != kSpreads)) {
      a.error = QStringLiteral("the album cannot be opened");
    }
    return a;
  }();
  return instance;
}

double processSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Sets the CPUs of every thread of the process (a new thread takes its
// creator's).
void setAffinityOfAllThreads(const cpu_set_t& cpus) {
  const QStringList tasks =
      QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& task : tasks) sched_setaffinity(task.toInt(), sizeof cpus, &cpus);
}

// For its lifetime, the whole process runs on one core.
class OneCore {
 public:
  OneCore() {
    sched_getaffinity(0, sizeof m_saved, &m_saved);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &m_saved)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    setAffinityOfAllThreads(one);
  }
  ~OneCore() { setAffinityOfAllThreads(m_saved); }
  OneCore(const OneCore&) = delete;
  OneCore& operator=(const OneCore&) = delete;

 private:
  cpu_set_t m_saved;
};

void WriteFile(benchmark::State& state, bool oneCore) {
  Album& a = album();
  if (!a.error.isEmpty()) {
    state.SkipWithError(qPrintable(a.error));
    return;
  }
  const QString out =
      QDir(bench::cacheFolder(QStringLiteral("upload_file/out"))).filePath(QStringLiteral("bench"));
  for (auto _ : state) {
    state.PauseTiming();
    canvas::clearPhotoCache();
    QFile::remove(out);
    std::optional<OneCore> pinned;
    if (oneCore) pinned.emplace();
    bench::PeakMemory memory;
    memory.start();
    const double cpuStart = processSeconds();
    state.ResumeTiming();

    platform::Progress progress;
    const jobs::UploadFileOutcome outcome =
        jobs::WriteUploadFile(a.s, out, QStringLiteral("bench"), progress);

    state.PauseTiming();
    const double cpu = processSeconds() - cpuStart;
    pinned.reset();
    bench::reportPeakMemory(state, "peak_MiB", memory.peakBytes());
    if (!outcome.ok || outcome.spreads != kSpreads) {
      state.SkipWithError(qPrintable(QStringLiteral("no upload file: ") + outcome.error));
      return;
    }
    state.counters["file_MiB"] = double(QFileInfo(out).size()) / (1024.0 * 1024.0);
    state.counters["cpu_s"] = cpu;
    state.ResumeTiming();
  }
}

void BothCores(benchmark::State& state) { WriteFile(state, false); }
void OneCoreOnly(benchmark::State& state) { WriteFile(state, true); }

BENCHMARK(BothCores)
    ->Name("UploadFile/both_cores")
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(OneCoreOnly)
    ->Name("UploadFile/peer_one_core")
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

VTL_BENCHMARK_MAIN()
