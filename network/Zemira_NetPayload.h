#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_String.h"

// Session message payloads: little-endian numbers, zero-terminated texts and
// raw bytes, written into a reusable buffer and read back with every read
// checked against the end of the payload.
namespace Zemira
{
class PayloadWriter
{
public:
    // Appends to the buffer (which the caller empties when it starts anew).
    explicit PayloadWriter(std::vector<uint8_t>& buffer) : buffer(buffer) {}

    void U8(uint8_t value) { buffer.push_back(value); }
    void U32(uint32_t value);
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void Bytes(const void* bytes, size_t length);
    // The text and one zero byte.
    void Text(const Core::String& text);

private:
    std::vector<uint8_t>& buffer;
};

class PayloadReader
{
public:
    PayloadReader(const uint8_t* data, uint32_t size) : data(data), size(size) {}

    // Each read fails (and leaves the reader failed) when it would pass the end.
    bool U8(uint8_t& value);
    bool U32(uint32_t& value);
    bool I32(int32_t& value);
    bool Bytes(const uint8_t*& bytes, uint32_t length);
    // A text whose zero byte lies within the payload; the reader moves past it.
    bool Text(Core::String& text);
    bool TextSpan(const char*& text, uint32_t& length);

    uint32_t Remaining() const { return size - position; }
    const uint8_t* Current() const { return data + position; }
    bool Failed() const { return failed; }

private:
    bool Fail()
    {
        failed = true;
        return false;
    }

    const uint8_t* data;
    uint32_t size;
    uint32_t position = 0;
    bool failed = false;
};
} // namespace Zemira
