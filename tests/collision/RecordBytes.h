/*
 * Builds byte sequences by hand and copies the contents of a memory file back out as a vector.
 * Each appending call returns the stream, so a record can be written as one chain of fields.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"

namespace CollisionTest
{
// A little-endian stream built by hand: byte fixtures of the saved records
// and hostile streams.
class Stream
{
public:
    Stream& I(int32_t v) { return Put(&v, 4); }
    Stream& F(float v) { return Put(&v, 4); }
    Stream& B(uint8_t v) { return Put(&v, 1); }
    Stream& Zeros(size_t n)
    {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    Stream& Append(const std::vector<uint8_t>& more)
    {
        // The argument must not be this stream's own bytes: a vector cannot insert a range of
        // itself.
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    Core::MemoryFile File() const
    {
        return Core::MemoryFile(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    std::vector<uint8_t> bytes;

private:
    Stream& Put(const void* p, size_t n)
    {
        // Values go in as the host stores them: I(1) gives 01 00 00 00 on a little-endian machine.
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
};

inline std::vector<uint8_t> Bytes(const Core::MemoryFile& file)
{
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}
} // namespace CollisionTest
