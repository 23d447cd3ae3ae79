/*
 * Fills and recycles two contact lists that work alike: the caller writes into the entry at the
 * current count, then calls the matching Next method to move on. A reset lowers the counts and
 * clears markers instead of freeing storage. The reach trackers note how much of each reserve may
 * hold old contacts, so they must change together with the lists.
 */
#include "collision/Collision_GeometryRecord.h"

#include "collision/Collision_RecordIO.h"
#include "collision/Collision_WrittenReserves.h"

namespace Collision2D
{
namespace
{
void ClearFirstMarkers(ShapeContact_C& contact)
{
    // Only element 0 is cleared; the rest of the contact keeps its old values.
    contact.myLineSegmentUserId[0] = kUnsetUserId;
    contact.myCircleUserId[0] = kUnsetUserId;
}
} // namespace

LNS_C& DGEO_C::CurrentLineSegment()
{
    return ReachEntry(lineSegments, currentLineSegmentsNumber, lineSegmentsReach, ClearFirstMarkers);
}

CIR_C& DGEO_C::CurrentCircle()
{
    return ReachEntry(circles, currentCirclesNumber, circlesReach, ClearFirstMarkers);
}

void DGEO_C::NextLineSegment()
{
    AdvanceReachedList(lineSegments, currentLineSegmentsNumber, buffer_LineSegments, deltaBuffer,
                       lineSegmentsReach, ClearFirstMarkers);
    // The new current slot has not been filled in this step, so its flag must drop together with
    // the advance.
    lineSegmentSlotWritten = false;
}

void DGEO_C::NextCircle()
{
    AdvanceReachedList(circles, currentCirclesNumber, buffer_Circles, deltaBuffer, circlesReach,
                       ClearFirstMarkers);
    circleSlotWritten = false;
}

void DGEO_C::ResetContacts()
{
    const size_t circleSpan = ResetSpan(circles, buffer_Circles);
    for (size_t i = 0; i < circleSpan; ++i)
        ClearFirstMarkers(circles[i]);
    const size_t segmentSpan = ResetSpan(lineSegments, buffer_LineSegments);
    for (size_t i = 0; i < segmentSpan; ++i)
        ClearFirstMarkers(lineSegments[i]);
    circlesReach.Cleared();
    lineSegmentsReach.Cleared();
    RestartContacts();
}

void DGEO_C::ResetReachedContacts()
{
    ResetReachedEntries(circles, ResetSpan(circles, buffer_Circles), circlesReach, ClearFirstMarkers);
    ResetReachedEntries(lineSegments, ResetSpan(lineSegments, buffer_LineSegments), lineSegmentsReach,
                        ClearFirstMarkers);
    RestartContacts();
}

void DGEO_C::RestartContacts()
{
    // The entries themselves are untouched: contacts past the count are stale and get overwritten
    // as the lists fill again.
    currentLineSegmentsNumber = 0;
    currentCirclesNumber = 0;
    lineSegmentSlotWritten = false;
    circleSlotWritten = false;
}

void DGEO_C::Write(Core::File& file) const
{
    WriteCommon(file);
    // The same adjusted count drives the reserve, the stored number and the loop, so the reader
    // finds as many entries as the record announces.
    int32_t segmentCount = WritableCount(lineSegments, currentLineSegmentsNumber);
    file.WriteInt32(WrittenReserves::Of(buffer_LineSegments, segmentCount));
    file.WriteInt32(segmentCount);
    for (int32_t i = 0; i < segmentCount; ++i)
        lineSegments[static_cast<size_t>(i)].Write(file);
    int32_t circleCount = WritableCount(circles, currentCirclesNumber);
    file.WriteInt32(WrittenReserves::Of(buffer_Circles, circleCount));
    file.WriteInt32(circleCount);
    for (int32_t i = 0; i < circleCount; ++i)
        circles[static_cast<size_t>(i)].Write(file);
    file.WriteInt32(deltaBuffer);
}

bool DGEO_C::Read(Core::File& file)
{
    ReadBudget budget;
    return Read(file, budget);
}

bool DGEO_C::Read(Core::File& file, ReadBudget& budget)
{
    if (!file.CanRead(kMinRecordSize))
        return false;
    // Reading into a separate record leaves this one unchanged on failure. On success otherOwner
    // and the slot flags take their defaults, since the file does not hold them.
    DGEO_C staged;
    staged.ReadCommon(file);
    auto readSegment = [&file](LNS_C& entry) { return entry.Read(file); };
    auto readCircle = [&file](CIR_C& entry) { return entry.Read(file); };
    if (!ReadResultList(file, budget, staged.lineSegments, staged.currentLineSegmentsNumber,
                        staged.buffer_LineSegments, ShapeContact_C::kRecordSize, 1, readSegment) ||
        !ReadResultList(file, budget, staged.circles, staged.currentCirclesNumber, staged.buffer_Circles,
                        ShapeContact_C::kRecordSize, 1, readCircle) ||
        !ReadGrowthStep(file, staged.deltaBuffer))
        return false;
    *this = std::move(staged);
    // Entries from a file may hold markers anywhere in the reserve, so both trackers count them
    // all as reached. This has to follow the assignment, which replaces the trackers as well.
    lineSegmentsReach.ReachAll();
    circlesReach.ReachAll();
    return true;
}
} // namespace Collision2D
