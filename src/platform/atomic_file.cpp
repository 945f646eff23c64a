#include "platform/atomic_file.h"

#include "platform/file_mode.h"
#include "platform/write_faults.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vtl::platform {
namespace {

// Bytes gathered before they go to the file: small writes of the container
// writers (a length, a name) stay cheap without a system call each.
constexpr qint64 kBufferSize = 1 << 20;

thread_local QString t_lastError;

void noteError(const char* step, const QString& path, int error) {
  t_lastError = QString::fromUtf8(step) + QStringLiteral(" ") + path + QStringLiteral(": ") +
                QString::fromLocal8Bit(std::strerror(error));
}

// Writes every byte or returns the error number.
int writeAll(int fd, const char* data, qint64 size, WriteStep step) {
  while (size > 0) {
    if (writeFaultHits(step)) return errno;
    const ssize_t n = ::write(fd, data, static_cast<size_t>(std::min<qint64>(size, 1 << 30)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    data += n;
    size -= n;
  }
  return 0;
}

// The temporary file as the write callback sees it: a sequential device that
// gathers bytes and reports the first failed write to every later one.
class TempFileDevice : public QIODevice {
 public:
  explicit TempFileDevice(int fd) : m_fd(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

  bool isSequential() const override { return true; }
  int error() const { return m_error; }
  qint64 written() const { return m_written; }

  // Sends what is gathered to the file.
  bool sendBuffer(WriteStep step) {
    if (m_error) return false;
    if (m_buffer.isEmpty()) return true;
    m_error = writeAll(m_fd, m_buffer.constData(), m_buffer.size(), step);
    m_buffer.clear();
    return m_error == 0;
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    if (m_error) return -1;
    if (m_buffer.size() + size > kBufferSize) {
      if (!sendBuffer(WriteStep::Write)) return -1;
      if (size >= kBufferSize) {
        m_error = writeAll(m_fd, data, size, WriteStep::Write);
        if (m_error) return -1;
        m_written += size;
        return size;
      }
    }
    m_buffer.append(data, size);
    m_written += size;
    return size;
  }

 private:
  int m_fd;
  int m_error = 0;
  qint64 m_written = 0;
  QByteArray m_buffer;
};

// Reserves `size` bytes for the file without changing its length; where the
// file system cannot, at least checks that they are free.
int reserve(int fd, qint64 size) {
  if (writeFaultHits(WriteStep::Reserve)) return errno;
  if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0) return 0;
  if (errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) return errno;
  struct statvfs fs {};
  if (::fstatvfs(fd, &fs) != 0) return 0;  // nothing known: let the writes tell
  const unsigned long long available = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
  return available < static_cast<unsigned long long>(size) ? ENOSPC : 0;
}

int syncNativeFolder(const QByteArray& folder) {
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  // Some file systems cannot sync a folder; their renames are as durable as they get.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) error = errno;
  ::close(fd);
  return error;
}

}  // namespace

bool replaceFileAtomically(const QString& target, const std::function<bool(QIODevice&)>& write,
                           qint64 expectedSize) {
  t_lastError.clear();
  const QFileInfo info(target);
  const QString targetPath = info.absoluteFilePath();
  const QByteArray nativeTarget = QFile::encodeName(targetPath);
  const QByteArray folder = QFile::encodeName(info.absolutePath());
  QByteArray temp = folder + "/.vtl" + QByteArray::number(::getpid()) + "~XXXXXX.tmp";

  int fd = -1;
  if (writeFaultHits(WriteStep::Create)) {
    noteError("create a temporary file beside", targetPath, errno);
    return false;
  }
  fd = ::mkostemps(temp.data(), 4, O_CLOEXEC);
  if (fd < 0) {
    noteError("create a temporary file beside", targetPath, errno);
    return false;
  }
  const auto fail = [&](const char* step, int error) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.constData());
    noteError(step, targetPath, error);
    return false;
  };

  // A replaced file keeps its permissions; a new one gets the usual ones.
  struct stat existing {};
  const mode_t mode = ::stat(nativeTarget.constData(), &existing) == 0 && S_ISREG(existing.st_mode)
                          ? (existing.st_mode & 07777)
                          : newFileMode();
  ::fchmod(fd, mode);

  if (expectedSize > 0) {
    if (const int error = reserve(fd, expectedSize)) return fail("reserve space for", error);
  }
  bool produced = false;
  int error = 0;
  {
    TempFileDevice device(fd);
    produced = write(device);
    if (produced && !device.sendBuffer(WriteStep::Flush)) error = device.error();
    if (!produced && device.error()) error = device.error();
    // Space reserved but not used is given back.
    if (produced && !error && expectedSize > device.written() &&
        ::ftruncate(fd, device.written()) != 0) {
      error = errno;
    }
  }
  if (error) return fail("write", error);
  if (!produced) return fail("write", EIO);
  if (writeFaultHits(WriteStep::Sync) || ::fsync(fd) != 0) return fail("sync", errno);
  int closeError = 0;
  if (writeFaultHits(WriteStep::Close)) {
    closeError = errno;
    ::close(fd);
  } else if (::close(fd) != 0) {
    closeError = errno;  // the descriptor is gone either way
  }
  fd = -1;
  if (closeError) return fail("close", closeError);
  if (writeFaultHits(WriteStep::Rename) || ::rename(temp.constData(), nativeTarget.constData()) != 0) {
    return fail("rename over", errno);
  }
  // The target is replaced now; a folder that cannot be synced is still
  // reported, since the new name may not survive a power cut.
  const int folderError = writeFaultHits(WriteStep::SyncFolder) ? errno : syncNativeFolder(folder);
  if (folderError) {
    noteError("sync the folder of", targetPath, folderError);
    return false;
  }
  return true;
}

bool writeFileAtomically(const QString& target, const QByteArray& bytes) {
  return replaceFileAtomically(
      target, [&](QIODevice& out) { return out.write(bytes) == bytes.size(); }, bytes.size());
}

QString lastWriteError() { return t_lastError; }

int syncFolder(const QString& folder) { return syncNativeFolder(QFile::encodeName(folder)); }

std::optional<QByteArray> readWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return data;
}

bool isWriterTempName(const QString& fileName, qint64* pid) {
  static const QRegularExpression pattern(QStringLiteral("^\\.vtl(\\d{1,10})~[A-Za-z0-9]{6}\\.tmp$"));
  const QRegularExpressionMatch match = pattern.match(fileName);
  if (!match.hasMatch()) return false;
  if (pid) *pid = match.captured(1).toLongLong();
  return true;
}

}  // namespace vtl::platform
