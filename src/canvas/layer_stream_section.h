#pragma once
// A layered-image stream stored as a section of a container (page file,
// template): behind its 32-bit size, with 13 other bytes in place of its
// signature when it is longer than 13 bytes. Readers never look at the stored
// bytes and put the canvas signature back before decoding.
#include "platform/binary_file.h"

#include <QByteArray>
#include <QIODevice>
#include <QJsonObject>

#include <cstdint>

namespace vtl::canvas {

// The 32-bit size of `bytes`, then the bytes. False when they do not fit a
// 32-bit size or the write fails.
bool writeSizedSection(QIODevice& out, const QByteArray& bytes);

// The same for a layered-image stream: when it is longer than 13 bytes, the
// 13 bytes of `storedSignature` stand in place of its own first 13 bytes.
bool writeLayerStreamSection(QIODevice& out, const QByteArray& stream, const char* storedSignature);

// Puts the canvas signature back in place of the stored one. False, `stream`
// untouched, when it is 13 bytes or shorter (there is no slot to restore).
bool restoreLayerStreamSignature(QByteArray& stream);

// For `vtl inspect`: the stored first bytes of the section at `offset` (at
// most 13, escaped) as "storedSignature", and as "signatureReplaced" whether a
// reader puts the canvas signature there.
void describeStoredSignature(QJsonObject& section, platform::BinaryReader& reader, qint64 offset,
                             std::int32_t size);

}  // namespace vtl::canvas
