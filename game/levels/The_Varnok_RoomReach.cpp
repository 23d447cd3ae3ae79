/*
 * Flood-fills a square grid of room frames from a start room and keeps one flag per room, so
 * Reaches is only a bounds check and a lookup. The constructor does all the walking and does not
 * keep the frames. Passages are tested on the room being entered, not on the one being left, so
 * one room may lead to another that does not lead back.
 */
#include "game/levels/The_Varnok_RoomReach.h"

#include <cassert>

namespace
{
struct Step
{
    int32_t columns;
    int32_t rows;
    bool eastWest;
};
constexpr Step kSteps[] = {{1, 0, true}, {-1, 0, true}, {0, 1, false}, {0, -1, false}};
} // namespace

RoomReach::RoomReach(int32_t gridSize, const std::vector<uint32_t>& frames, int32_t startColumn,
                     int32_t startRow)
    : size(gridSize > 0 ? gridSize : 0), reached(static_cast<size_t>(size) * static_cast<size_t>(size), false)
{
    assert(frames.size() == reached.size());
    // Where asserts are compiled out, a wrong frame count ends here with no room reached; a start
    // off the grid does so in every build.
    if (frames.size() != reached.size() || !IsOnGrid(startColumn, startRow))
        return;

    // Every room reached, walked outward from the start: each next room is
    // entered through a passage it opens toward the room before it.
    std::vector<size_t> pending{IndexOf(startColumn, startRow)};
    // Rooms are marked when pushed, not when popped, so each enters the list at most once and the
    // loop ends. The start is marked whatever its frame.
    reached[pending.back()] = true;
    while (!pending.empty())
    {
        const size_t at = pending.back();
        pending.pop_back();
        // Undoes IndexOf: with size 5, index 13 is column 2, row 3.
        const int32_t column = static_cast<int32_t>(at) / size;
        const int32_t row = static_cast<int32_t>(at) % size;
        for (const Step& step : kSteps)
        {
            const int32_t nextColumn = column + step.columns;
            const int32_t nextRow = row + step.rows;
            if (!IsOnGrid(nextColumn, nextRow))
                continue;
            const size_t next = IndexOf(nextColumn, nextRow);
            const uint32_t frame = frames[next];
            // A room refused from this side may still be entered from another: frame 1 refuses a
            // step north but accepts a step east.
            if (reached[next] || !(step.eastWest ? OpensEastWest(frame) : OpensNorthSouth(frame)))
                continue;
            reached[next] = true;
            pending.push_back(next);
        }
    }
}

bool RoomReach::Reaches(int32_t column, int32_t row) const
{
    return IsOnGrid(column, row) && reached[IndexOf(column, row)];
}

bool RoomReach::OpensEastWest(uint32_t frame)
{
    return frame == 0 || frame == 5 || frame == 1 || frame == 6 || frame == 4;
}

bool RoomReach::OpensNorthSouth(uint32_t frame)
{
    return frame == 0 || frame == 5 || frame == 2 || frame == 7 || frame == 4;
}

bool RoomReach::IsOnGrid(int32_t column, int32_t row) const
{
    return column >= 0 && column < size && row >= 0 && row < size;
}

size_t RoomReach::IndexOf(int32_t column, int32_t row) const
{
    return static_cast<size_t>(column) * static_cast<size_t>(size) + static_cast<size_t>(row);
}
