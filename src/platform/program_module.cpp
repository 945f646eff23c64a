#include "platform/program_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <cstdio>

namespace vtl::platform {

QFunctionPointer ResolveProgramModuleEntry(const QString& fileName, const char* entryName, const char* what) {
  // Never unloaded: QLibrary leaves the module loaded when it goes.
  QLibrary module(QDir(QCoreApplication::applicationDirPath()).filePath(fileName));
  const QFunctionPointer entry = module.resolve(entryName);
  if (!entry) std::fprintf(stderr, "%s: %s\n", what, qPrintable(module.errorString()));
  return entry;
}

}  // namespace vtl::platform
