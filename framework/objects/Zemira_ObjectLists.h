#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_File.h"
#include "foundation/core/Core_Pointer.h"

namespace Zemira
{
// A list of objects in a save record: a u32 count, then each object as an
// object reference.
template <class T> void WriteObjectList(Core::File& file, const std::vector<Core::Pointer<T>>& list)
{
    file.WriteUInt32(static_cast<uint32_t>(list.size()));
    for (const Core::Pointer<T>& entry : list)
        file.WriteObject(entry.Get());
}

// Appends what WriteObjectList wrote. Every entry must be an object of the
// class, none null; the count may not exceed what the stream holds (each
// reference takes at least its presence byte). Anything else fails the stream.
template <class T> void ReadObjectList(Core::File& file, std::vector<Core::Pointer<T>>& list)
{
    const uint32_t count = file.ReadUInt32();
    if (file.HasFailed() || !file.CanRead(count))
        return;
    for (uint32_t i = 0; i < count && !file.HasFailed(); ++i)
    {
        Core::Pointer<T> entry = file.ReadObjectAs<T>();
        if (!entry)
            file.SetFailed();
        list.push_back(entry);
    }
}
} // namespace Zemira
