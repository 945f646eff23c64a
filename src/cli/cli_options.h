#pragma once
// The option spellings every `vtl` command accepts, in one place. The loops
// stay in the commands: each keeps its own order of checks and its own error
// lines, which scripts rely on (a general parser would bring its own texts,
// would read "-1" as an option and "--" as the end of the options).
#include <QString>
#include <QStringList>

#include <optional>

namespace vtl::cli {

struct ValueOption {
  QString name;  // as listed, "--out"
  QString value;
};

// args[i] as one of the options `names` that take a value: "--name VALUE"
// (i then moves onto VALUE) or, unless `joinedValue` is false, "--name=VALUE".
// Nothing when args[i] is none of them or stands last without its value;
// `missingValue` (may be null) tells the latter.
std::optional<ValueOption> TakeValueOption(const QStringList& args, qsizetype& i,
                                           const QStringList& names, bool* missingValue = nullptr,
                                           bool joinedValue = true);

// Removes every occurrence of every spelling in `spellings` ("--yes", "-y")
// from `args`; true when there was one.
bool TakeFlag(QStringList& args, const QStringList& spellings);

}  // namespace vtl::cli
