#pragma once

#include <cstddef>
#include <cstdint>

namespace Renderer
{
// Checks a BMP file's headers before the decoder trusts them: the pixel data
// must start within the file, the info header must be one of the known
// sizes, the picture at most maxPixels pixels of a known depth and the
// palette at most 256 colours. The file must also hold the picture the
// decoder would read: every row of an uncompressed picture (the last without
// its padding), or an RLE stream that reaches its end-of-bitmap code and is
// long enough for the picture at 255 pixels to two bytes, the most a code
// covers. False for anything else.
bool IsSoundBmpHeader(const uint8_t* data, size_t size, int64_t maxPixels);
} // namespace Renderer
