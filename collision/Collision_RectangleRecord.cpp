/*
 * Saves and restores one rectangle-sweep result field by field, in the same order both ways, and
 * leaves the owner pointer out of the stream.
 */
#include "collision/Collision_RectangleRecord.h"

#include "collision/Collision_RecordIO.h"

namespace Collision2D
{
void BRECT_C::Write(Core::File& file) const
{
    file.WriteUInt32(id);
    rectangleIntersection.Write(file);
    WritePoint(file, contactPosition);
    file.WriteFloat(contactOrientation);
}

bool BRECT_C::Read(Core::File& file)
{
    if (!file.CanRead(kRecordSize))
        return false;
    // otherOwner stays null here, so a successful read clears the old pointer.
    BRECT_C staged;
    staged.id = file.ReadUInt32();
    staged.rectangleIntersection.Read(file);
    staged.contactPosition = ReadPoint(file);
    staged.contactOrientation = file.ReadFloat();
    if (file.HasFailed())
        return false;
    *this = staged;
    return true;
}
} // namespace Collision2D
