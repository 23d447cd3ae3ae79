#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_File.h"

namespace Core
{
// A stream over a growable byte buffer: writes append, reads advance a read
// position and never pass the end.
class MemoryFile : public File
{
public:
    MemoryFile() = default;
    MemoryFile(const void* bytes, uint32_t count);

    void Write(const void* bytes, uint32_t count) override;
    void Read(void* bytes, uint32_t count) override;
    uint64_t GetRemaining() const override { return size - readPosition; }
    bool Peek(void* bytes, uint32_t count) override;

    uint32_t GetSize() const { return static_cast<uint32_t>(size); }
    const uint8_t* GetData() const { return buffer.data(); }
    uint32_t GetReadPosition() const { return readPosition; }

private:
    // The bytes written are the first `size` of the buffer, which grows by
    // doubling: a save writes its fields a few bytes at a time.
    std::vector<uint8_t> buffer;
    size_t size = 0;
    uint32_t readPosition = 0;
};
} // namespace Core
