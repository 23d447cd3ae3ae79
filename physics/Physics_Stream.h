#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_File.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"

namespace Physics2D
{
// Field helpers of the physics records: points and vectors as x then y, and
// float vectors as a length followed by the values.
inline void WritePoint(Core::File& file, const Math::Point2D& point)
{
    file.WriteFloat(point.x);
    file.WriteFloat(point.y);
}

inline void ReadPoint(Core::File& file, Math::Point2D& point)
{
    point.x = file.ReadFloat();
    point.y = file.ReadFloat();
}

inline void WriteVector(Core::File& file, const Math::Vector2D& vector)
{
    file.WriteFloat(vector.x);
    file.WriteFloat(vector.y);
}

inline void ReadVector(Core::File& file, Math::Vector2D& vector)
{
    vector.x = file.ReadFloat();
    vector.y = file.ReadFloat();
}

void WriteFloatVector(Core::File& file, const std::vector<float>& values);
// Reads a float vector that must hold exactly expectedLength values (the
// integrators' states); any other length fails the stream.
void ReadFloatVector(Core::File& file, std::vector<float>& values, uint32_t expectedLength);

// Reads a count of records that must still fit in the stream.
inline bool ReadCount(Core::File& file, uint32_t& count, uint64_t recordSize)
{
    count = file.ReadUInt32();
    return !file.HasFailed() && file.CanRead(count, recordSize);
}
} // namespace Physics2D
