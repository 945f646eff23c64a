// Every page-file reader on one input; then the input split into a preview and
// a layer stream must survive a write and read back.
#include "album/container_inspect.h"
#include "album/page_file_container.h"
#include "canvas/layer_stream_signature.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vtl::album;
  const QString path = vtl::fuzz::writeScratchFile(data, size);

  QByteArray preview, thumb, layers;
  const bool hasPreview = ReadPagePreview(path, preview);
  const bool hasThumb = ReadPagePart(path, QStringLiteral("thumb"), thumb);
  // A thumb part must exist exactly when the preview read succeeds with non-empty bytes, and it
  // must hold those same bytes.
  if (hasThumb != (hasPreview && !preview.isEmpty()) || (hasThumb && thumb != preview)) {
    std::abort();
  }
  const bool hasLayers = ReadPageLayerStream(path, layers);
  QString error;
  const bool described = DescribePageFile(path, &error).has_value();
  // Describing succeeds exactly when the layer stream reads, and a failed describe must put a
  // reason in the error.
  if (described != hasLayers || (!described && error.isEmpty())) std::abort();

  // Round trip through the writer.
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  // The first byte picks a split in 0..size. For example, size 10 with first byte 23 gives 23 % 11
  // = 1: a one-byte preview and nine stream bytes.
  const qsizetype split = size == 0 ? 0 : static_cast<unsigned char>(input[0]) % (input.size() + 1);
  const QByteArray jpeg = input.left(split);
  const QByteArray stream = input.mid(split);
  const QString target = vtl::fuzz::scratchTargetPath();
  if (!WritePageFile(target, jpeg, stream)) std::abort();
  QByteArray readPreview, readStream;
  if (!ReadPagePreview(target, readPreview) || readPreview != jpeg) std::abort();
  if (!ReadPageLayerStream(target, readStream)) std::abort();
  const int slot = vtl::canvas::kLayerStreamSignatureSize;
  // The writer puts the signature over the stream's first slot bytes, and a stream no longer than
  // the slot comes back unchanged.
  const QByteArray expected =
      stream.size() > slot ? vtl::canvas::layerStreamSignature() + stream.mid(slot) : stream;
  if (readStream != expected) std::abort();
  return 0;
}
