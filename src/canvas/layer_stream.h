#pragma once
// The layered-image stream: a LayeredImage as bytes, behind every template,
// page file and book mock-up. Layout and version rule: docs/formats.md,
// "Layered-image stream". The stream starts with layerStreamSignature();
// containers that store other bytes there put it back before decoding.
#include "canvas/layered_image.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vtl::canvas {

// The version encodeLayerStream writes and the newest decodeLayerStream reads.
inline constexpr int kLayerStreamVersion = 1;

// The stream of `image`. Each picture is stored as a JPEG at `jpegQuality`
// (1..100) when opaque, as a PNG when any pixel has alpha below 255, and not
// at all when null; a picture unchanged since it was decoded is stored with
// the bytes it was decoded from (Layer::stored), whatever the quality.
// Returns an empty array (and the reason in `error`) when a picture is larger
// than a layer may hold, an encoder fails, or the stream would not fit a
// 32-bit length.
QByteArray encodeLayerStream(const LayeredImage& image, int jpegQuality = 90,
                             QString* error = nullptr);

// The encoding encodeLayerStream gives the layer's picture.
PictureEncoding streamEncoding(const Layer& layer);

// The image of `stream`, or nullopt (and the reason in `error`) when the
// stream is not a complete, consistent stream of a known version. Decoded
// pictures are Format_RGB32 (JPEG, opaque PNG) or Format_ARGB32_Premultiplied.
std::optional<LayeredImage> decodeLayerStream(const QByteArray& stream, QString* error = nullptr);

}  // namespace vtl::canvas
