#pragma once
// The first 13 bytes of a layered-image stream. Containers store the stream
// with other 13 bytes in this place (page files "VANTORELALBUM", templates
// anything) and put these back before the stream is decoded.
#include <QByteArray>

namespace vtl::canvas {

inline constexpr char kLayerStreamSignature[] = "FOLIMORALAYER";
inline constexpr int kLayerStreamSignatureSize = 13;
static_assert(sizeof(kLayerStreamSignature) == kLayerStreamSignatureSize + 1);

inline QByteArray layerStreamSignature() {
  return QByteArray(kLayerStreamSignature, kLayerStreamSignatureSize);
}

}  // namespace vtl::canvas
