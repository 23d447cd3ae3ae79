#pragma once

#include <cstdint>

namespace Collision2D
{
// The reserves the collision records give their lists as they are written.
// A list keeps what it grew to (its results or candidates of a busy frame,
// a crowd once met), and a record gives that reserve; a read makes it again
// and counts it against the bytes of the world it reads (see ReadBudget).
// A world of many objects met in one place may hold more reserve than a
// read makes of its bytes. While an AsNeeded lives on a thread, the records
// it writes give each list only the reserve its entries need, they and the
// next one: a save of such a world reads again, and the lists grow as the
// game needs them.
class WrittenReserves
{
public:
    class AsNeeded
    {
    public:
        AsNeeded();
        ~AsNeeded();
        AsNeeded(const AsNeeded&) = delete;
        AsNeeded& operator=(const AsNeeded&) = delete;
    };

    // The reserve to write for a list of `reserve` that holds `count`
    // entries.
    static int32_t Of(int32_t reserve, int32_t count);
};
} // namespace Collision2D
