#pragma once
// File-based readers are fuzzed through a scratch file that holds the input.
#include <QString>

#include <cstddef>
#include <cstdint>

namespace vtl::fuzz {

// Writes the input to this process's scratch file and returns its path.
QString writeScratchFile(const uint8_t* data, size_t size);
// A second scratch path for readers that copy into a file; removed first.
QString scratchTargetPath();

}  // namespace vtl::fuzz
