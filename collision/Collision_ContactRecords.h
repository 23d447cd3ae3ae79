#pragma once

#include <algorithm>
#include <cstdint>

#include "collision/Collision_Handle.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"

namespace Core
{
class File;
}

namespace Collision2D
{
// Marks a user id of the recording object's own shape that no test has set.
constexpr int32_t kUnsetUserId = 192038273;

// The part every contact result shares: the other party, and the recording
// object's pose at the moment of contact.
class COLLISION_C
{
public:
    CollisionHandle id = 0;
    Math::Point2D contactPosition;
    float contactOrientation = 0.0f;
    float penetrationDistance = 0.0f;

    COLLISION_C() = default;
    COLLISION_C(const COLLISION_C&) = default;
    COLLISION_C& operator=(const COLLISION_C&) = default;
    virtual ~COLLISION_C() = default;

    // The record; a reader returns false (the file failed, the record
    // unchanged) on a short or damaged stream. A record's otherOwner is
    // never saved and reads back as none.
    virtual void Write(Core::File& file) const;
    virtual bool Read(Core::File& file);

    static constexpr uint32_t kRecordSize = 20;

protected:
    void WriteCommon(Core::File& file) const;
    void ReadCommon(Core::File& file);
};

// A contact with one shape of the other object: up to four points with their
// normals (pointing from the other's shape toward the recording object's),
// and the user ids of the shapes involved.
class ShapeContact_C : public COLLISION_C
{
public:
    void* otherOwner = nullptr;
    Math::Point2D contactPoint[4];
    Math::Vector2D normal[4];
    int32_t numberOfIntersectedPoints = 0;
    uint32_t userId = 0;
    int32_t myCircleUserId[4] = {kUnsetUserId, kUnsetUserId, kUnsetUserId, kUnsetUserId};
    int32_t myLineSegmentUserId[4] = {kUnsetUserId, kUnsetUserId, kUnsetUserId, kUnsetUserId};

    // The point count as a bound for the arrays above: 0 to 4 whatever the field holds.
    int32_t GetPointCount() const { return std::clamp(numberOfIntersectedPoints, 0, 4); }

    void Write(Core::File& file) const override;
    // Also refuses a point count outside 0 to 4, and a point or normal in
    // that count, or a depth, that is not finite.
    bool Read(Core::File& file) override;

    static constexpr uint32_t kRecordSize = 124;
};

// A contact with a circle.
class CIR_C : public ShapeContact_C
{
};

// A contact with a line segment.
class LNS_C : public ShapeContact_C
{
};
} // namespace Collision2D
