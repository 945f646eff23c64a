// Every resource-container reader on one input, into memory and into a file.
#include "album/container_inspect.h"
#include "album/resource_file.h"
#include "fuzz_support.h"

#include <QFile>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vtl::album;
  const QString path = vtl::fuzz::writeScratchFile(data, size);

  ResourceHeader header;
  if (ReadResourceHeader(path, header)) {
    if (header.identifier.size() != kResourceIdentifierSize) std::abort();
    (void)header.identifierText();
  }
  QByteArray bytes;
  const bool inMemory = ReadResourcePayload(path, bytes);
  const QString target = vtl::fuzz::scratchTargetPath();
  QByteArray untouched;
  const bool toFile = ReadResourcePayload(path, untouched, target);
  // Both ways must agree and copy the same bytes.
  if (inMemory != toFile || !untouched.isEmpty()) std::abort();
  if (toFile) {
    QFile copy(target);
    if (!copy.open(QIODevice::ReadOnly) || copy.readAll() != bytes) std::abort();
  }
  QString error;
  if (!DescribeResourceFile(path, &error) && error.isEmpty()) std::abort();
  (void)IsResourceFileName(path);
  return 0;
}
