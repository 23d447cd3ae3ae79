#pragma once

#include "foundation/core/Core_File.h"
#include "foundation/math/Math_Vector4D.h"

namespace Zemira
{
// A colour in a stored or sent record: four floats, red first.
inline void WriteColor(Core::File& file, const Math::Vector4D& color)
{
    file.WriteFloat(color.x);
    file.WriteFloat(color.y);
    file.WriteFloat(color.z);
    file.WriteFloat(color.w);
}

inline Math::Vector4D ReadColor(Core::File& file)
{
    Math::Vector4D color;
    color.x = file.ReadFloat();
    color.y = file.ReadFloat();
    color.z = file.ReadFloat();
    color.w = file.ReadFloat();
    return color;
}
} // namespace Zemira
