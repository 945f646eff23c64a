#include "platform/outside_program.h"

#include <QFileInfo>
#include <QProcess>

namespace vtl::platform {

bool StartOutsideProgram(const QString& executable, const QStringList& arguments) {
  const QFileInfo file(executable);
  if (executable.isEmpty() || !file.isFile() || !file.isExecutable()) return false;
  QProcess process;
  // The absolute path: a bare name would otherwise be looked up on PATH.
  process.setProgram(file.absoluteFilePath());
  process.setArguments(arguments);
  process.setWorkingDirectory(file.absolutePath());
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  return process.startDetached();
}

}  // namespace vtl::platform
