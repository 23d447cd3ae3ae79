#pragma once

// Objects through a memory stream, as object references.

#include <cstdint>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "foundation/core/Core_Pointer.h"

namespace FrameworkTest
{
using Bytes = std::vector<uint8_t>;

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
