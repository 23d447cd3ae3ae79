/*
 * Writes and reads contact records as fixed-size binary data. Both record types share one leading
 * part, and the shape contact adds its four point slots, the point count and a user id. Readers
 * fill a staged copy and assign it only once everything has been accepted, so a failed read leaves
 * the target unchanged.
 */
#include "collision/Collision_ContactRecords.h"

#include <cmath>

#include "collision/Collision_RecordIO.h"

namespace Collision2D
{
namespace ContactRecordsLocal
{
namespace
{
// What the sweeps record: the points and normals a contact uses and its
// depth are finite, so those read from a record are too.
bool HasFiniteContact(const ShapeContact_C& c)
{
    // Slots past the point count are not examined: with a count of 2, only slots 0 and 1 must be
    // finite.
    for (int32_t i = 0; i < c.GetPointCount(); ++i)
        if (!std::isfinite(c.contactPoint[i].x) || !std::isfinite(c.contactPoint[i].y) ||
            !std::isfinite(c.normal[i].x) || !std::isfinite(c.normal[i].y))
            return false;
    return std::isfinite(c.penetrationDistance);
}
} // namespace
} // namespace ContactRecordsLocal

// The field order is the file format and must match ReadCommon. The fields take 4 + 8 + 4 + 4 = 20
// bytes, which is kRecordSize.
void COLLISION_C::WriteCommon(Core::File& file) const
{
    file.WriteUInt32(id);
    WritePoint(file, contactPosition);
    file.WriteFloat(contactOrientation);
    file.WriteFloat(penetrationDistance);
}

void COLLISION_C::ReadCommon(Core::File& file)
{
    id = file.ReadUInt32();
    contactPosition = ReadPoint(file);
    contactOrientation = file.ReadFloat();
    penetrationDistance = file.ReadFloat();
}

void COLLISION_C::Write(Core::File& file) const
{
    WriteCommon(file);
}

bool COLLISION_C::Read(Core::File& file)
{
    if (!file.CanRead(kRecordSize))
        return false;
    COLLISION_C staged;
    staged.ReadCommon(file);
    if (file.HasFailed())
        return false;
    *this = staged;
    return true;
}

void ShapeContact_C::Write(Core::File& file) const
{
    WriteCommon(file);
    // All four slots are written whatever the point count, which keeps the size fixed: 20 common
    // bytes, 4 * 24 for the slots and 8 for the last two fields make 124.
    for (int i = 0; i < 4; ++i)
    {
        WritePoint(file, contactPoint[i]);
        WriteVector(file, normal[i]);
        file.WriteInt32(myCircleUserId[i]);
        file.WriteInt32(myLineSegmentUserId[i]);
    }
    file.WriteInt32(numberOfIntersectedPoints);
    file.WriteUInt32(userId);
}

bool ShapeContact_C::Read(Core::File& file)
{
    if (!file.CanRead(kRecordSize))
        return false;
    ShapeContact_C staged;
    staged.ReadCommon(file);
    for (int i = 0; i < 4; ++i)
    {
        staged.contactPoint[i] = ReadPoint(file);
        staged.normal[i] = ReadVector(file);
        staged.myCircleUserId[i] = file.ReadInt32();
        staged.myLineSegmentUserId[i] = file.ReadInt32();
    }
    staged.numberOfIntersectedPoints = file.ReadInt32();
    staged.userId = file.ReadUInt32();
    // The count is checked before the points, as it decides how many of them must be finite.
    if (file.HasFailed() || staged.numberOfIntersectedPoints < 0 || staged.numberOfIntersectedPoints > 4 ||
        !ContactRecordsLocal::HasFiniteContact(staged))
    {
        file.SetFailed();
        return false;
    }
    // The slice assignment keeps this object's own type (CIR_C or LNS_C).
    static_cast<ShapeContact_C&>(*this) = staged;
    return true;
}
} // namespace Collision2D
