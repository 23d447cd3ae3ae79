#pragma once

#include <cstdint>
#include <vector>

#include "collision/Collision_RecordLimits.h"
#include "foundation/core/Core_File.h"
#include "foundation/math/Math_LineSegment2D.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"

// Helpers shared by the writers and readers of the collision records: points
// and vectors as two float32, segments as two points, and result lists kept as a reserve of entries
// with a current count.
namespace Collision2D
{
inline void WritePoint(Core::File& file, const Math::Point2D& p)
{
    file.WriteFloat(p.x);
    file.WriteFloat(p.y);
}

inline void WriteVector(Core::File& file, const Math::Vector2D& v)
{
    file.WriteFloat(v.x);
    file.WriteFloat(v.y);
}

inline Math::Point2D ReadPoint(Core::File& file)
{
    float x = file.ReadFloat();
    float y = file.ReadFloat();
    return Math::Point2D(x, y);
}

inline Math::Vector2D ReadVector(Core::File& file)
{
    float x = file.ReadFloat();
    float y = file.ReadFloat();
    return Math::Vector2D(x, y);
}

// A segment as its two end points.
inline void WriteSegment(Core::File& file, const Math::LineSegment2D& segment)
{
    WritePoint(file, segment.a);
    WritePoint(file, segment.b);
}

inline Math::LineSegment2D ReadSegment(Core::File& file)
{
    Math::Point2D a = ReadPoint(file);
    Math::Point2D b = ReadPoint(file);
    return Math::LineSegment2D(a, b);
}

// The count of leading entries a writer may emit: the current count, kept
// inside the list so that a damaged counter never reads past it.
template <class T> int32_t WritableCount(const std::vector<T>& list, int32_t current)
{
    if (current < 0)
        return 0;
    if (static_cast<uint64_t>(current) > list.size())
        return static_cast<int32_t>(list.size());
    return current;
}

// Recording protocol: the entry at index current has been filled; move on,
// and when the reserve is used up append growth default entries. The entry
// at index current therefore always exists.
template <class T>
void AdvanceResultList(std::vector<T>& list, int32_t& current, int32_t& buffer, int32_t growth)
{
    ++current;
    if (current >= buffer)
    {
        buffer += growth < 1 ? 1 : growth;
        if (list.size() < static_cast<uint64_t>(buffer))
            list.resize(static_cast<size_t>(buffer));
    }
}

// Reads one list in the form {buffer count, current count, current records}.
// The reserve must hold the current entries and the next one
// (0 <= current < buffer <= cap, or beyond the cap only as far as the
// entries need: ReserveFits), the records must fit in the bytes left, and
// the reserve is charged to the budget (entryCost per default entry) before
// the list is made. On failure the file is marked failed and the list is
// left as it was.
template <class T, class ReadOne>
bool ReadResultList(Core::File& file, ReadBudget& budget, std::vector<T>& list, int32_t& current,
                    int32_t& buffer, uint64_t minRecordSize, int64_t entryCost, ReadOne readOne)
{
    int32_t storedBuffer = file.ReadInt32();
    int32_t storedCurrent = file.ReadInt32();
    if (file.HasFailed() || !ReserveFits(storedBuffer, storedCurrent, kMaxResultReserve) ||
        !file.CanRead(static_cast<uint64_t>(storedCurrent), minRecordSize) ||
        !budget.Take(static_cast<int64_t>(storedBuffer) * entryCost))
    {
        file.SetFailed();
        return false;
    }
    std::vector<T> staged(static_cast<size_t>(storedBuffer));
    for (int32_t i = 0; i < storedCurrent; ++i)
    {
        if (!readOne(staged[static_cast<size_t>(i)]) || file.HasFailed())
        {
            file.SetFailed();
            return false;
        }
    }
    list.swap(staged);
    buffer = storedBuffer;
    current = storedCurrent;
    return true;
}

// Reads a growth step: 1 to the cap.
inline bool ReadGrowthStep(Core::File& file, int32_t& growth)
{
    int32_t stored = file.ReadInt32();
    if (file.HasFailed() || stored < 1 || stored > kMaxResultGrowth)
    {
        file.SetFailed();
        return false;
    }
    growth = stored;
    return true;
}
} // namespace Collision2D
