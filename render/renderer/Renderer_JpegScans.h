#pragma once

#include <cstddef>
#include <cstdint>

namespace Renderer
{
// The most scans a JPEG may have: a scan of its own for each of the 64
// coefficients of each of four components (the usual encoders write fewer
// than 100). Each scan costs the decoder a pass over its components'
// blocks, however few bytes it holds.
constexpr uint32_t kMostJpegScans = 256;

// Whether a JPEG's scans can carry the frame its header claims, before the
// decoder allocates for the frame: a frame header before the first scan, at
// most kMostJpegScans scans, and entropy-coded data (the bytes of the scans
// alone: comments and other segments carry no pixels) of at least the bits
// its Huffman coding spends at its densest. That is a bit per code: a
// sequential scan codes each 8 x 8 block of its components in two codes at
// least (its DC difference, then its end or its last coefficient), a
// progressive scan of DC in one; a progressive scan of AC may pass over
// thousands of blocks in a code. Each scan must hold the bits of its own
// blocks, and all of them together those of every block of every component
// (as the first scans of a progressive frame code each block's DC).
// Arithmetic coding has no such floor: it can code a block of one colour
// in a small fraction of a bit.
bool JpegScansCarryTheFrame(const uint8_t* data, size_t size);
} // namespace Renderer
