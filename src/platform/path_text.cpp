/*
 * Pure text helpers for paths that may mix '\' and '/', plus a few small formatters. Only
 * EnsureFolderPath touches the disk: it creates the prefixes that FolderPrefixesOfPath yields,
 * converting each through nativeFromStored first.
 */
#include "platform/path_text.h"

#include "platform/stored_path.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace vtl::platform {
namespace {

bool isSeparator(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); }

qsizetype lastSeparator(const QString& path) {
  for (qsizetype i = path.size() - 1; i >= 0; --i) {
    if (isSeparator(path[i])) return i;
  }
  return -1;
}

QString dropOneTrailingSeparator(const QString& path) {
  return (!path.isEmpty() && isSeparator(path.back())) ? path.chopped(1) : path;
}

}  // namespace

QString TrimBlanks(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin] == QLatin1Char(' ')) ++begin;
  while (end > begin && text[end - 1] == QLatin1Char(' ')) --end;
  return text.mid(begin, end - begin);
}

QString TrimTrailingBackslash(const QString& path) {
  const QString trimmed = TrimBlanks(path);
  if (!trimmed.isEmpty() && isSeparator(trimmed.back())) return trimmed.chopped(1);
  return path;
}

QString FileNameOfPath(const QString& path) {
  const QString p = TrimTrailingBackslash(path);
  return p.mid(lastSeparator(p) + 1);
}

QString BaseNameOfPath(const QString& path) {
  const QString name = FileNameOfPath(path);
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  return dot < 0 ? name : name.left(dot);
}

// "file" gives an empty parent, "C:\a" gives "C:", and "a//b" gives "a" because the second
// TrimTrailingBackslash drops the separator left before the cut.
QString ParentOfPath(const QString& path) {
  const QString p = TrimTrailingBackslash(path);
  const qsizetype sep = lastSeparator(p);
  if (sep < 0) return {};
  // The parent of "/home" is the root itself, not an empty text.
  if (sep == 0 && p[0] == QLatin1Char('/')) return QStringLiteral("/");
  return TrimTrailingBackslash(p.left(sep));
}

// The path is split on both separators and rejoined with '\' if it holds any, else with '/'. Empty
// parts from doubled separators are skipped. "a/b" gives "a", "a/b"; \\srv\share\x gives only
// \\srv\share\x; a UNC path with fewer than four parts gives an empty list.
QStringList FolderPrefixesOfPath(const QString& path) {
  const QString p = dropOneTrailingSeparator(path);
  const QChar sep = p.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/');
  QStringList parts;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= p.size(); ++i) {
    if (i == p.size() || isSeparator(p[i])) {
      parts << p.mid(start, i - start);
      start = i + 1;
    }
  }
  QStringList prefixes;
  QString built;
  qsizetype next = 1;
  const bool unc = p.size() >= 2 && isSeparator(p[0]) && isSeparator(p[1]);
  if (unc) {
    if (parts.size() < 4) return {};
    built = QString(2, sep) + parts[2] + sep + parts[3];
    next = 4;
  } else {
    built = parts.value(0);
    // An absolute path keeps its root: "/tmp/a" walks "/tmp", "/tmp/a".
    if (built.isEmpty() && !p.isEmpty() && isSeparator(p[0])) built = QString(sep);
    // A drive such as "C:" is a prefix of its own, but a bare root is not, since it ends in a
    // separator.
    if (!built.isEmpty() && !isSeparator(built.back())) prefixes << built;
  }
  for (; next < parts.size(); ++next) {
    if (parts[next].isEmpty()) continue;
    if (!built.isEmpty() && !isSeparator(built.back())) built += sep;
    built += parts[next];
    prefixes << built;
  }
  return prefixes;
}

// Returns at once when the folder already exists. The walk stops at the first mkdir that fails,
// but the answer comes from the final check, so a folder created meanwhile by someone else still
// counts.
bool EnsureFolderPath(const QString& path) {
  const QString target = nativeFromStored(dropOneTrailingSeparator(path));
  if (target.isEmpty()) return false;
  if (QFileInfo(target).isDir()) return true;
  for (const QString& prefix : FolderPrefixesOfPath(path)) {
    const QString folder = nativeFromStored(prefix);
    if (QFileInfo(folder).isDir()) continue;
    if (!QDir().mkdir(folder)) break;
  }
  return QFileInfo(target).isDir();
}

QString FormatByteSize(std::int64_t bytes) {
  auto roundAway = [](double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::copysign(std::floor(std::fabs(value) * scale + 0.5) / scale, value);
  };
  // Rounding adds a half after scaling: 1536 bytes gives "1.5 KB" and 1572864 bytes gives "1.50
  // MB".
  if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" B");
  if (bytes < 1048576) {
    return QString::number(roundAway(bytes / 1024.0, 1), 'f', 1) + QStringLiteral(" KB");
  }
  return QString::number(roundAway(bytes / 1048576.0, 2), 'f', 2) + QStringLiteral(" MB");
}

QString DisplayNameOfId(const QString& path) {
  const QString base = BaseNameOfPath(path);
  // A 32-character identifier, then "_": the "_" is the 33rd character.
  if (base.indexOf(QLatin1Char('_')) == 32) return base.mid(33);
  return base;
}

QString ColorToRgbText(std::int64_t colour) {
  // Only the low 32 bits count, and red is the lowest byte: 197121 (1 + 2 x 256 + 3 x 65536) gives
  // "1,2,3".
  const auto c = static_cast<std::uint32_t>(colour);
  return QStringLiteral("%1,%2,%3").arg(c & 0xff).arg((c >> 8) & 0xff).arg((c >> 16) & 0xff);
}

// Matches are case-sensitive substrings. Modifiers add up ("CTRL+ALT" gives 6), but only one
// button is kept, with LEFT taking precedence over RIGHT and RIGHT over MIDDLE.
InputState ParseInputState(const QString& text) {
  InputState state;
  if (text.contains(QLatin1String("SHIFT"))) state.shift += 1;
  if (text.contains(QLatin1String("CTRL"))) state.shift += 2;
  if (text.contains(QLatin1String("ALT"))) state.shift += 4;
  if (text.contains(QLatin1String("LEFT"))) {
    state.button = 1;
  } else if (text.contains(QLatin1String("RIGHT"))) {
    state.button = 2;
  } else if (text.contains(QLatin1String("MIDDLE"))) {
    state.button = 4;
  }
  return state;
}

}  // namespace vtl::platform
