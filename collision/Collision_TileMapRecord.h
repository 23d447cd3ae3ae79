#pragma once

#include <cstdint>
#include <vector>

#include "collision/Collision_ContactRecords.h"
#include "collision/Collision_RecordLimits.h"

namespace Collision2D
{
// One tile cell met by a tile-map test: the tile's identifier byte, the cell,
// the side code of the test and the hot spot involved.
struct TMAP_DATA_BASE
{
    uint8_t id = 0;
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t collisionSide = 0;
    int32_t hotSpotIndex = 0;

    void Write(Core::File& file) const;
    void Read(Core::File& file);

    static constexpr uint32_t kRecordSize = 17;
};

// The same, with where and how the cell was met.
struct TMAP_DATA : TMAP_DATA_BASE
{
    Math::Point2D position;
    Math::Vector2D normal;
    float zAngle = 0.0f;

    void Write(Core::File& file) const;
    void Read(Core::File& file);

    static constexpr uint32_t kRecordSize = 37;
};

// The result of one object's test against one tile map.
class TMAP_C : public COLLISION_C
{
public:
    void* otherOwner = nullptr;
    int32_t deltaBuffer = 5;
    int32_t currentNewIdsNumber = 0;
    int32_t currentStaticIdsNumber = 0;
    int32_t buffer_NewIds = 20;
    int32_t buffer_StaticIds = 20;
    std::vector<TMAP_DATA> newEntries = std::vector<TMAP_DATA>(20);
    std::vector<TMAP_DATA_BASE> staticEntries = std::vector<TMAP_DATA_BASE>(20);

    // Advance the list, then copy the entry into the last used place.
    void AddNewEntry(TMAP_DATA entry);
    void AddStaticEntry(TMAP_DATA_BASE entry);

    void Write(Core::File& file) const override;
    bool Read(Core::File& file) override;
    bool Read(Core::File& file, ReadBudget& budget);

    static constexpr int64_t kDefaultEntries = 41;
    static constexpr uint32_t kMinRecordSize = 40;
};
} // namespace Collision2D
