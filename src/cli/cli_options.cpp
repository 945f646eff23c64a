/*
 * Two small option readers shared by the commands' own argument loops: one reads a valued option
 * at a cursor position, the other strips plain flags from a list.
 */
#include "cli/cli_options.h"

namespace vtl::cli {

std::optional<ValueOption> TakeValueOption(const QStringList& args, qsizetype& i,
                                           const QStringList& names, bool* missingValue,
                                           bool joinedValue) {
  if (missingValue) *missingValue = false;
  const QString& a = args[i];
  for (const QString& name : names) {
    if (a == name) {
      if (i + 1 >= args.size()) {
        if (missingValue) *missingValue = true;
        return std::nullopt;
      }
      // The pre-increment moves the caller's cursor onto the value, so the caller's own loop step
      // then skips past it.
      return ValueOption{name, args[++i]};
    }
    // Joined form, e.g. "--out=a.pdf": the name's size is 5 and a[5] is '=', so the value is
    // "a.pdf"; "--outfile" does not match.
    if (joinedValue && a.size() > name.size() && a.startsWith(name) &&
        a[name.size()] == QLatin1Char('=')) {
      return ValueOption{name, a.mid(name.size() + 1)};
    }
  }
  return std::nullopt;
}

bool TakeFlag(QStringList& args, const QStringList& spellings) {
  qsizetype removed = 0;
  for (const QString& spelling : spellings) removed += args.removeAll(spelling);
  return removed > 0;
}

}  // namespace vtl::cli
