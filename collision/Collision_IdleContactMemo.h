#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/math/Math_LineSegment2D.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"

namespace Collision2D
{
// The touches the segment test between two objects that stand still found,
// kept per partner with the exact bits of both segment lists they were found
// for. Objects that stand still for many steps (walls, rooms) meet the same
// partners with the same segments every step; while every bit of both lists
// is unchanged the test would find the same touches, so they are replayed
// instead of found again. Which partner an entry names is only a hint for
// the lookup: a hit requires both lists to match bit for bit.
class IdleContactMemo
{
public:
    // One touching pair of segments: their indices in the two lists, one or
    // two points and the normal.
    struct Touch
    {
        int32_t own = 0;
        int32_t partner = 0;
        int32_t count = 0;
        Math::Point2D points[2];
        Math::Vector2D normal;
    };

    // Partners remembered per object; a further one replaces the entries in
    // turn.
    static constexpr size_t kMaxEntries = 16;

    // The touches kept for this partner and these two lists, or null.
    const std::vector<Touch>* Find(const void* partner, std::span<const Math::LineSegment2D> own,
                                   std::span<const Math::LineSegment2D> other) const;
    // Takes the entry for the partner (or a free or the next replaced one),
    // keyed by the two lists, and returns its emptied touch list to fill.
    std::vector<Touch>& Store(const void* partner, std::span<const Math::LineSegment2D> own,
                              std::span<const Math::LineSegment2D> other);

    size_t GetEntryCount() const { return entries.size(); }

private:
    struct Entry
    {
        const void* partner = nullptr;
        size_t ownCount = 0;
        // Four coordinate bit patterns per segment, own then other.
        std::vector<uint32_t> key;
        std::vector<Touch> touches;
    };

    std::vector<Entry> entries;
    size_t nextReplaced = 0;
};
} // namespace Collision2D
