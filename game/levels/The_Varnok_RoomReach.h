#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The rooms of the play level's grid that a player can walk to from the room
// they start in, given each room's frame.
//
// A player leaves the room they stand in any way they like, since a shot at
// its centre turns its passages, but enters a room only through a passage
// that room opens toward them: a closed wall stops the shot too, so no room
// is turned from outside. Whatever a player does to the rooms they walk
// through, they can walk back the way they came and on into any room that
// opens toward one they stood in; so the rooms they can reach are those the
// frames as drawn lead to.
class RoomReach
{
public:
    // A square grid of frames, gridSize a side, with the columns in the
    // outer order and the rows in the inner one (the order the level lays
    // the rooms out): frames[column * gridSize + row]. Rows count northward,
    // columns eastward.
    RoomReach(int32_t gridSize, const std::vector<uint32_t>& frames, int32_t startColumn, int32_t startRow);

    // Whether the room at (column, row) can be walked to; false off the grid.
    bool Reaches(int32_t column, int32_t row) const;

    // The ways a room of that frame opens: frames 0 and 5 every way, 1 and 6
    // east and west, 2 and 7 north and south, 4 (a room spinning after a
    // shot) has no walls, and 3 and 8 (a cage) are closed.
    static bool OpensEastWest(uint32_t frame);
    static bool OpensNorthSouth(uint32_t frame);

private:
    bool IsOnGrid(int32_t column, int32_t row) const;
    size_t IndexOf(int32_t column, int32_t row) const;

    int32_t size;
    std::vector<bool> reached;
};
