#pragma once

#include <cstddef>
#include <cstdint>

namespace Renderer
{
struct DecodedImage;

// True when the bytes start with the PNG signature.
bool IsPngData(const uint8_t* data, size_t size);

// Decodes a whole PNG file held in memory to straight RGBA, 8 bits per
// channel, top row first: every colour type and bit depth (16-bit samples
// rounded to 8 bits), a transparent colour or palette alphas (tRNS),
// interlaced or not. Samples are taken as stored, with no gamma change.
// False when it does not decode or holds more than maxPixels pixels.
bool DecodePng(const uint8_t* data, size_t size, int64_t maxPixels, DecodedImage& image);
} // namespace Renderer
