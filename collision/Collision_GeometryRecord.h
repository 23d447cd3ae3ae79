#pragma once

#include <cstdint>
#include <vector>

#include "collision/Collision_ContactRecords.h"
#include "collision/Collision_RecordLimits.h"
#include "collision/Collision_ResultReach.h"

namespace Collision2D
{
// The result of the geometric test against one other dynamic object: the
// segment and circle contacts found between the two objects' shapes, each
// list a reserve of entries with its current count.
class DGEO_C : public COLLISION_C
{
public:
    void* otherOwner = nullptr;
    std::vector<LNS_C> lineSegments = std::vector<LNS_C>(5);
    std::vector<CIR_C> circles = std::vector<CIR_C>(5);
    int32_t currentLineSegmentsNumber = 0;
    int32_t currentCirclesNumber = 0;
    int32_t deltaBuffer = 5;
    int32_t buffer_LineSegments = 5;
    int32_t buffer_Circles = 5;

    // The entry at the current count, for the engine to fill.
    LNS_C& CurrentLineSegment();
    CIR_C& CurrentCircle();
    // The entry at the current count has been filled: move on (the reserve
    // grows by deltaBuffer when used up).
    void NextLineSegment();
    void NextCircle();

    // While the entry is under construction the shape-pair tests note
    // whether the slot at each current count already holds a contact of
    // this step, so an equal-time contact fills a free slot instead of
    // skipping it. Advancing a list frees its slot; neither flag is saved.
    bool lineSegmentSlotWritten = false;
    bool circleSlotWritten = false;
    // An earlier contact replaces everything recorded so far: both counts
    // go back to 0 and both slots are free.
    void RestartContacts();

    // What a reset of the results does to an entry: element 0 of the user-id
    // markers of every contact in the reserves cleared, then the contacts
    // restarted. The second form clears only contacts a step may have written
    // and leaves the others to NextLineSegment and NextCircle (see
    // Collision_ResultReach.h).
    void ResetContacts();
    void ResetReachedContacts();

    void Write(Core::File& file) const override;
    bool Read(Core::File& file) override;
    // The reader used inside a results container, sharing its budget.
    bool Read(Core::File& file, ReadBudget& budget);

    // Entries a default record makes (itself and its two reserves).
    static constexpr int64_t kDefaultEntries = 11;
    static constexpr uint32_t kMinRecordSize = 40;

private:
    ResultReach lineSegmentsReach;
    ResultReach circlesReach;
};
} // namespace Collision2D
