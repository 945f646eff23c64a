#pragma once
// JPEG files whose headers say what a test needs them to say.
#include <QByteArray>
#include <QSize>

namespace vtl::test {

// `jpeg` with its frame header (SOF) patched to claim `size`, the rest as it
// was: a small file whose header says it is a huge picture. Empty when no
// frame header is found.
QByteArray WithClaimedSize(QByteArray jpeg, QSize size);

}  // namespace vtl::test
