/*
 * Produces the launcher's script text and writes it to disk as an executable file. The script
 * finds the player from its own folder at run time, so only the player's platform file name is put
 * into the text.
 */
#include "jobs/screensaver_program.h"

#include "platform/atomic_file.h"
#include "platform/file_mode.h"
#include "platform/program_name.h"

#include <QFile>

#include <sys/stat.h>

namespace vtl::jobs {

QByteArray ScreensaverProgramText() {
  const QByteArray viewer = platform::nativeProgramName(QStringLiteral("Viewer.exe")).toUtf8();
  return "#!/bin/sh\n"
         "# Folimora screensaver: plays the album of this folder in the player's\n"
         "# screensaver face. Written by Folimora; the player sits in ../flash.\n"
         "here=$(dirname -- \"$0\")\n"
         "exec \"$here/../flash/" + viewer + "\" --screensaver \"$here\" \"$@\"\n";
}

bool WriteScreensaverProgram(const QString& path, QString* error) {
  if (!platform::writeFileAtomically(path, ScreensaverProgramText())) {
    if (error) *error = platform::lastWriteError();
    return false;
  }
  // 0777 with the process umask removed gives the bits a newly made executable would normally get;
  // a umask of 022 gives 0755.
  const mode_t mode = static_cast<mode_t>(0777 & ~platform::processUmask());
  if (::chmod(QFile::encodeName(path).constData(), mode) != 0) {
    QFile::remove(path);  // written only when missing: it must not stay unusable
    if (error) *error = path + QStringLiteral(": cannot be made executable");
    return false;
  }
  return true;
}

}  // namespace vtl::jobs
