#pragma once

#include "foundation/core/Core_File.h"
#include "foundation/core/Core_String.h"

namespace GUI
{
// Reads an engine string into a fresh one: the stream's reader leaves its
// target as it was for a stored empty string, and a loaded field must not
// keep what a constructor put there.
inline void ReadStringField(Core::File& file, Core::String& field)
{
    field.clear();
    Core::ReadCoreString(file, field);
}
} // namespace GUI
