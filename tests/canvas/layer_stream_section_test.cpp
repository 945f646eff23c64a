/*
 * Checks how a layer stream is framed when written out: a 4-byte size followed by the bytes. When
 * the stream is longer than its signature, the leading signature is replaced by caller-given bytes
 * of the same length, and restoreLayerStreamSignature puts it back.
 */
#include "canvas/layer_stream_section.h"

#include "canvas/layer_stream_signature.h"
#include "platform/binary_file.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace vtl::canvas {
namespace {

QByteArray written(const QByteArray& stream) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  // The replacement has 13 characters, the same as the signature, so every section below is 4
  // bytes plus the stream's own size.
  EXPECT_TRUE(writeLayerStreamSection(buffer, stream, "STOREDSIGNAT!"));
  return buffer.data();
}

TEST(LayerStreamSection, OnlyAStreamLongerThanItsSignatureHasItStoredInOtherBytes) {
  struct Case {
    QByteArray stream;
    QByteArray stored;  // what follows the size field
  };
  const QByteArray longStream = layerStreamSignature() + QByteArray("payload");
  const std::vector<Case> cases = {
      {QByteArray(), QByteArray()},
      {QByteArray("short"), QByteArray("short")},
      {layerStreamSignature(), layerStreamSignature()},  // 13 bytes: stored as it is
      {longStream, QByteArray("STOREDSIGNAT!payload")},
  };
  for (const Case& c : cases) {
    const QByteArray bytes = written(c.stream);
    ASSERT_EQ(bytes.size(), 4 + c.stream.size());
    EXPECT_EQ(platform::int32FromBytes(bytes.constData()), c.stream.size());
    EXPECT_EQ(bytes.mid(4), c.stored);

    QByteArray read = bytes.mid(4);
    // Restoring reports true only for a stream longer than 13 bytes; a shorter one, or one exactly
    // the signature's size, was written unchanged and is read back as it is.
    EXPECT_EQ(restoreLayerStreamSignature(read), c.stream.size() > kLayerStreamSignatureSize);
    EXPECT_EQ(read, c.stream);  // a short one comes back as stored, which is itself
  }
}

TEST(LayerStreamSection, ASizedSectionIsItsSizeThenItsBytes) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(writeSizedSection(buffer, QByteArray("abc")));
  // The size 3 is written as the bytes 03 00 00 00, least significant first, ahead of the data.
  EXPECT_EQ(buffer.data(), QByteArray("\x03\x00\x00\x00" "abc", 7));
}

}  // namespace
}  // namespace vtl::canvas
