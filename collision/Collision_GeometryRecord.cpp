#include "collision/Collision_GeometryRecord.h"

#include "collision/Collision_RecordIO.h"

namespace Collision2D
{
void DGEO_C::NextLineSegment()
{
    AdvanceResultList(lineSegments, currentLineSegmentsNumber, buffer_LineSegments, deltaBuffer);
    lineSegmentSlotWritten = false;
}

void DGEO_C::NextCircle()
{
    AdvanceResultList(circles, currentCirclesNumber, buffer_Circles, deltaBuffer);
    circleSlotWritten = false;
}

void DGEO_C::RestartContacts()
{
    currentLineSegmentsNumber = 0;
    currentCirclesNumber = 0;
    lineSegmentSlotWritten = false;
    circleSlotWritten = false;
}

void DGEO_C::Write(Core::File& file) const
{
    WriteCommon(file);
    int32_t segmentCount = WritableCount(lineSegments, currentLineSegmentsNumber);
    file.WriteInt32(buffer_LineSegments);
    file.WriteInt32(segmentCount);
    for (int32_t i = 0; i < segmentCount; ++i)
        lineSegments[static_cast<size_t>(i)].Write(file);
    int32_t circleCount = WritableCount(circles, currentCirclesNumber);
    file.WriteInt32(buffer_Circles);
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
    return true;
}
} // namespace Collision2D
