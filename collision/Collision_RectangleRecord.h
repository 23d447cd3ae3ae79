#pragma once

#include "collision/Collision_Handle.h"
#include "collision/Collision_Utilities.h"
#include "foundation/math/Math_Point2D.h"

namespace Core
{
class File;
}

namespace Collision2D
{
// The result of the rectangle sweep: the other object, the intersection of
// the two rectangles and the recording object's pose at that sub-step.
struct BRECT_C
{
    void* otherOwner = nullptr;
    CollisionHandle id = 0;
    ZemRect rectangleIntersection;
    Math::Point2D contactPosition;
    float contactOrientation = 0.0f;

    void Write(Core::File& file) const;
    // False (the file failed, the record unchanged) on a short stream.
    bool Read(Core::File& file);

    static constexpr uint32_t kRecordSize = 32;
};
} // namespace Collision2D
