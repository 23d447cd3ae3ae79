#pragma once

// Hand-built stored records for the framework's fixtures: values appended in
// the order a record lists them, little-endian, and object round trips
// through a memory stream.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "foundation/core/Core_Pointer.h"

namespace FrameworkTest
{
using Bytes = std::vector<uint8_t>;

struct RecordBytes
{
    Bytes bytes;

    RecordBytes& Raw(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    RecordBytes& U8(uint8_t value)
    {
        bytes.push_back(value);
        return *this;
    }
    RecordBytes& U32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    RecordBytes& I32(int32_t value) { return U32(static_cast<uint32_t>(value)); }
    RecordBytes& F32(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        return U32(bits);
    }
    // 32-bit length, then the characters.
    RecordBytes& Str(const std::string& text)
    {
        U32(static_cast<uint32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // The header of an object met for the first time: presence, class name, id.
    RecordBytes& ObjectHeader(const std::string& className, uint32_t id)
    {
        return U8(1).Str(className).U32(id);
    }
};

// The bytes of one object written as an object reference.
inline Bytes WriteObjectBytes(Core::Object* object)
{
    Core::MemoryFile file;
    file.WriteObject(object);
    return Bytes(file.GetData(), file.GetData() + file.GetSize());
}

// The object read back from an object reference; null on a failed read.
template <class T> Core::Pointer<T> ReadObjectBytes(const Bytes& bytes, bool* failed = nullptr)
{
    Core::MemoryFile file(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Core::Pointer<T> object = file.ReadObjectAs<T>();
    if (failed)
        *failed = file.HasFailed();
    return object;
}
} // namespace FrameworkTest
