/*
 * Converts text between Unicode and the program's code page with iconv. The code page name lives
 * in one mutex-guarded global. It is filled lazily from VTL_CODE_PAGE, or set to GB18030, on first
 * read, and it is replaced only by setCodePage after iconv accepts the new name. toCodePage and
 * fromCodePage read the name under the lock, then run convert outside it; convert replaces each
 * bad input unit instead of stopping.
 */
#include "platform/code_page.h"

#include <QList>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace vtl::platform {
namespace {

std::mutex g_mutex;
QString g_codePage;

// The caller must hold g_mutex. The environment is read only while the name is still empty, so at
// most once.
QString currentLocked() {
  if (g_codePage.isEmpty()) {
    const QByteArray fromEnv = qgetenv("VTL_CODE_PAGE");
    g_codePage = fromEnv.isEmpty() ? QStringLiteral("GB18030") : QString::fromLatin1(fromEnv);
  }
  return g_codePage;
}

bool knownByIconv(const QString& name) {
  iconv_t cd = iconv_open(name.toLatin1().constData(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

// Converts with iconv; on an invalid or unconvertible input sequence the
// replacement is emitted and one input unit skipped.
QByteArray convert(const QByteArray& input, const QString& to, const QString& from, int skipUnit,
                   const QByteArray& replacement) {
  iconv_t cd = iconv_open(to.toLatin1().constData(), from.toLatin1().constData());
  // An encoding pair that iconv cannot open yields an empty result.
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  QByteArray out;
  out.reserve(input.size() * 2 + 16);
  char* in = const_cast<char*>(input.constData());
  size_t inLeft = static_cast<size_t>(input.size());
  char buffer[4096];
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof(buffer);
    // iconv stops with E2BIG when the 4096-byte buffer is full. What it produced is appended, and
    // the loop resumes where it stopped.
    const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<qsizetype>(sizeof(buffer) - outLeft));
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL (truncated sequence at the end): replace and go on.
    out.append(replacement);
    const size_t skip = std::min<size_t>(static_cast<size_t>(skipUnit), inLeft);
    in += skip;
    inLeft -= skip;
  }
  char* outPtr = buffer;
  size_t outLeft = sizeof(buffer);
  // A call with null input flushes any pending shift state into the buffer.
  iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  out.append(buffer, static_cast<qsizetype>(sizeof(buffer) - outLeft));
  iconv_close(cd);
  return out;
}

}  // namespace

QString codePage() {
  std::lock_guard lock(g_mutex);
  return currentLocked();
}

bool setCodePage(const QString& name) {
  if (name.isEmpty() || !knownByIconv(name)) return false;
  std::lock_guard lock(g_mutex);
  g_codePage = name;
  return true;
}

QByteArray toCodePage(const QString& text) {
  if (text.isEmpty()) return {};
  // UTF-32 input lets an unconvertible character be skipped as one unit.
  const QList<uint> ucs4 = text.toUcs4();
  const QByteArray utf32(reinterpret_cast<const char*>(ucs4.constData()),
                         static_cast<qsizetype>(ucs4.size() * 4));
  // A skip unit of 4 is one UTF-32 code point, so each unconvertible character costs exactly one
  // '?'.
  return convert(utf32, codePage(), QStringLiteral("UTF-32LE"), 4, QByteArray("?"));
}

QString fromCodePage(const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  const QByteArray utf8 =
      convert(bytes, QStringLiteral("UTF-8"), codePage(), 1, QByteArray("\xEF\xBF\xBD"));
  return QString::fromUtf8(utf8);
}

}  // namespace vtl::platform
