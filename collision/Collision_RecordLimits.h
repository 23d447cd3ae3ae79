#pragma once

#include <cstdint>

namespace Collision2D
{
// Bounds the readers of the collision records check before they allocate.
// Counts that are backed by records are also checked against the bytes left
// in the stream; reserves are not backed by bytes, so they are capped here.
constexpr int32_t kMaxResultReserve = 4096;           // entries of one result list
constexpr int32_t kMaxResultGrowth = 1024;            // a list's growth step
constexpr int64_t kMaxResultEntriesPerRead = 1 << 17; // all entries one results read may make
constexpr int32_t kMaxAssetCount = 1 << 20;           // animations, frames or shapes in one list
constexpr int32_t kMaxGridCells = 1 << 20;            // columns x rows of one grid
constexpr int32_t kMaxGridIds = 1 << 20;              // capacity of one cell list
constexpr int32_t kMaxCandidateCapacity = 1 << 16;    // a dynamic object's candidate array
constexpr int32_t kMaxFrameShapes = 1 << 14;          // one frame list of a dynamic object
constexpr int32_t kMaxTileMapCells = 1 << 20;         // columns x rows of one tile map
constexpr int32_t kMaxTiles = 65535;                  // tiles of one tile map
constexpr int32_t kMaxTileFrames = 4096;              // frames of one tile
// A stored maximum interpolation value is kept within these bounds: it sets
// the sub-step loop counts of every dynamic object in the engine.
constexpr int32_t kMinLoadedInterpolationValue = 2;
constexpr int32_t kMaxLoadedInterpolationValue = 1000;

// The collision world record may make at most this many list entries per
// byte it holds, on top of one results read's worth: reserves, capacities
// and cell lists are not backed by bytes, and this keeps what a small
// damaged world makes in proportion to its size. A world written by the
// engine needs about two per byte.
constexpr int64_t kWorldEntriesPerByte = 8;

// A list's reserve holds its entries and the next one. It is capped, not
// being backed by bytes, except where the entries, which are, need more: a
// list a crowd filled past the cap is written (for a save game) with just
// the reserve its entries need, and reads again.
inline bool ReserveFits(int64_t reserve, int64_t count, int64_t cap)
{
    return count >= 0 && count < reserve && (reserve <= cap || reserve == count + 1);
}

// Counts the entries one read may still create, so that nested reserves
// (lists of records that hold lists) cannot multiply into a huge allocation.
class ReadBudget
{
public:
    explicit ReadBudget(int64_t entries = kMaxResultEntriesPerRead) : initial(entries), remaining(entries) {}

    bool Take(int64_t entries)
    {
        if (entries < 0 || entries > remaining)
            return false;
        remaining -= entries;
        return true;
    }
    // The entries taken so far.
    int64_t Taken() const { return initial - remaining; }

private:
    int64_t initial;
    int64_t remaining;
};
} // namespace Collision2D
