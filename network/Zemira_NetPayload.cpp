/*
 * Encodes and decodes message payloads byte by byte, so the result does not depend on the
 * machine's byte order. The writer appends to the caller's buffer. The reader moves a position
 * that never passes the size, and after one failed read all later ones fail too, so a caller may
 * check once at the end.
 */
#include "network/Zemira_NetPayload.h"

#include <cstring>

namespace Zemira
{
void PayloadWriter::U32(uint32_t value)
{
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        buffer.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PayloadWriter::Bytes(const void* bytes, size_t length)
{
    const uint8_t* begin = static_cast<const uint8_t*>(bytes);
    if (length)
        buffer.insert(buffer.end(), begin, begin + length);
}

void PayloadWriter::Text(const Core::String& text)
{
    Bytes(text.data(), text.size());
    buffer.push_back(0);
}

bool PayloadReader::U8(uint8_t& value)
{
    if (failed || Remaining() < 1)
        return Fail();
    value = data[position++];
    return true;
}

bool PayloadReader::U32(uint32_t& value)
{
    if (failed || Remaining() < 4)
        return Fail();
    value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(data[position + i]) << (8 * i);
    position += 4;
    return true;
}

bool PayloadReader::I32(int32_t& value)
{
    uint32_t raw = 0;
    if (!U32(raw))
        return false;
    value = static_cast<int32_t>(raw);
    return true;
}

// Hands out a pointer into the payload, not a copy, so it is valid only as long as the payload.
bool PayloadReader::Bytes(const uint8_t*& bytes, uint32_t length)
{
    if (failed || Remaining() < length)
        return Fail();
    bytes = data + position;
    position += length;
    return true;
}

bool PayloadReader::TextSpan(const char*& text, uint32_t& length)
{
    if (failed || Remaining() == 0)
        return Fail();
    const void* end = std::memchr(data + position, 0, Remaining());
    if (!end)
        return Fail();
    text = reinterpret_cast<const char*>(data + position);
    length = static_cast<uint32_t>(static_cast<const uint8_t*>(end) - (data + position));
    // Steps over the zero byte as well: for "ab" the length is 2 and the position moves by 3.
    position += length + 1;
    return true;
}

bool PayloadReader::Text(Core::String& text)
{
    const char* begin = nullptr;
    uint32_t length = 0;
    if (!TextSpan(begin, length))
        return false;
    text.assign(begin, length);
    return true;
}
} // namespace Zemira
