#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace Test
{
// Hand-written byte strings of saved records and streams, little-endian,
// built field by field.
struct ByteFixture
{
    std::vector<uint8_t> data;

    ByteFixture& U8(uint8_t v)
    {
        data.push_back(v);
        return *this;
    }
    ByteFixture& U16(uint16_t v) { return Raw(&v, 2); }
    ByteFixture& I32(int32_t v) { return Raw(&v, 4); }
    ByteFixture& U32(uint32_t v) { return Raw(&v, 4); }
    ByteFixture& F32(float v) { return Raw(&v, 4); }
    ByteFixture& F64(double v) { return Raw(&v, 8); }
    ByteFixture& Floats(std::initializer_list<float> values)
    {
        for (float v : values)
            F32(v);
        return *this;
    }
    // A string: 32-bit length, then the characters.
    ByteFixture& Str(const std::string& text)
    {
        U32(static_cast<uint32_t>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    // An object reference: presence 1, class name, id (the fields follow the
    // first time an object is written).
    ByteFixture& Ref(const std::string& className, uint32_t id) { return U8(1).Str(className).U32(id); }
    ByteFixture& Null() { return U8(0); }
    // A reference to an object a holder carries, named by the holder's id
    // and the object's place among those the holder carries: its record
    // comes later ("carried later"), or here, after its id ("carried here").
    ByteFixture& CarriedLater(const std::string& className, uint32_t holder, uint32_t position)
    {
        return U8(2).Str(className).U32(holder).U32(position);
    }
    ByteFixture& CarriedHere(const std::string& className, uint32_t holder, uint32_t position, uint32_t id)
    {
        return U8(3).Str(className).U32(holder).U32(position).U32(id);
    }
    ByteFixture& Then(const ByteFixture& more)
    {
        data.insert(data.end(), more.data.begin(), more.data.end());
        return *this;
    }
    // Bytes as they are, without a length.
    ByteFixture& Text(const std::string& text)
    {
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    ByteFixture& Zeros(size_t count)
    {
        data.insert(data.end(), count, 0);
        return *this;
    }

private:
    ByteFixture& Raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        data.insert(data.end(), b, b + n);
        return *this;
    }
};

} // namespace Test
