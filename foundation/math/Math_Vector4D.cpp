/*
 * Saves and loads the four components one by one; both functions must keep the same order, or
 * stored values land in the wrong components.
 */
#include "foundation/math/Math_Vector4D.h"

#include "foundation/core/Core_File.h"

namespace Math
{
Core::File& WriteVector4D(Core::File& file, const Vector4D& v)
{
    file.WriteFloat(v.x);
    file.WriteFloat(v.y);
    file.WriteFloat(v.z);
    file.WriteFloat(v.w);
    return file;
}

Core::File& ReadVector4D(Core::File& file, Vector4D& v)
{
    v.x = file.ReadFloat();
    v.y = file.ReadFloat();
    v.z = file.ReadFloat();
    v.w = file.ReadFloat();
    return file;
}
} // namespace Math
