#pragma once
// Frames on a layered spread: layer 0 is the background and frame n (from 1)
// owns the layers 3n - 2 (lowest), 3n - 1 (content: the photo or rendered
// text, with the frame's record as its name) and 3n (frame box).
#include "canvas/layered_image.h"
#include "editor/frame_record.h"

#include <array>

namespace vtl::editor {

// (layer count - 1) / 3, rounded to the nearest whole number.
int FrameCount(const canvas::LayeredImage& image);
// The layer numbers 3n, 3n - 1, 3n - 2 of frame n, in this order.
std::array<int, 3> FrameLayers(int n);
inline int ContentLayer(int n) { return 3 * n - 1; }
inline int BoxLayer(int n) { return 3 * n; }

// The record in the name of frame n's content layer; the default record when
// the frame does not exist. Parsed once: the record is kept beside the layer
// (Layer::nameMemo) until the layer's name changes.
FrameRecord ReadFrame(const canvas::LayeredImage& image, int n);
// Stores the record as the name of frame n's content layer; false when the
// frame does not exist.
bool WriteFrame(canvas::LayeredImage& image, int n, const FrameRecord& record);
// The first frame (from 1) whose side ("V23") is `side`; -1 when none is.
int FindFrameOnSide(const canvas::LayeredImage& image, int side);
// Appends three empty layers on top; returns their numbers, lowest first.
std::array<int, 3> AddFrame(canvas::LayeredImage& image);
// Removes frame n's three layers; the frames above it move down by one.
bool RemoveFrame(canvas::LayeredImage& image, int n);

}  // namespace vtl::editor
