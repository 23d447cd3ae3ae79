#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace PAL
{
// A decoded icon: RGBA bytes, rows top first.
struct IconImage
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};

// Reads an ".ico" file and decodes its largest entry (PNG or bitmap entries);
// other image files are decoded whole. False when nothing usable was found.
bool LoadIconImage(const char* path, IconImage& image);

// Picks the largest entry of an ICO directory held in memory: offset and size
// of its image data, checked against the buffer. False for a malformed file.
bool FindLargestIconEntry(const uint8_t* data, size_t size, size_t& offset, size_t& length, int32_t& width,
                          int32_t& height);
} // namespace PAL
