// The package table reader and the installer on one input. The installer
// writes into a scratch application folder, and nothing may land outside it.
#include "fuzz_support.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "template/template_package.h"

#include <QDir>
#include <QDirIterator>

#include <unistd.h>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vtl;
  const QString path = fuzz::writeScratchFile(data, size);
  const QString app = QDir::tempPath() + QStringLiteral("/vtl-fuzz-app-") + QString::number(getpid());
  QDir(app).removeRecursively();
  platform::setAppFolder(app);
  platform::ensureAppFolderLayout();
  platform::ScriptedPrompter prompter;
  platform::setPrompter(&prompter);

  const auto package = templates::ReadTemplatePackage(path);
  QString albumId;
  int albumSize = 0;
  const bool installed = templates::InstallTemplatePackage(path, albumId, albumSize);
  // Installing needs a readable table; every outcome is told to the user once.
  if (installed && !package) std::abort();
  if (prompter.shown().size() != 1) std::abort();

  // Every file written lies in the two folders the installer may write to.
  QDirIterator it(app, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString rel = it.next().mid(app.size() + 1);
    if (!rel.startsWith(QStringLiteral("Data/template/")) && !rel.startsWith(QStringLiteral("Data/Album/"))) {
      std::abort();
    }
    if (rel.count(QLatin1Char('/')) != 2) std::abort();
  }
  platform::setPrompter(nullptr);
  return 0;
}
