#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/pal/PAL_PressLatch.h"

namespace
{
// One key through a run of reads. Each step is what happened to the key
// before a read ('p' a press, 'r' a release) and what the read must show
// ('D' down, 'u' up).
struct Reads
{
    const char* name;
    std::vector<std::string> events;
    std::string shown;
};

TEST(PressLatchTest, EveryPressIsSeenOnceAndEveryReleaseBetweenTwoPresses)
{
    const Reads runs[] = {
        {"held through three reads", {"p", "", "", "r", ""}, "DDDuu"},
        {"a tap between two reads", {"pr", "", ""}, "Duu"},
        {"taps in two frames running: the second a read later", {"pr", "pr", "", "", ""}, "DuDuu"},
        {"two taps between two reads", {"prpr", "", "", ""}, "DuDu"},
        {"let go and pressed again between two reads", {"p", "rp", "", "r"}, "DuDu"},
        {"pressed again and held", {"p", "rp", "", ""}, "DuDD"},
        {"nothing at all", {"", ""}, "uu"},
    };
    for (const Reads& run : runs)
    {
        SCOPED_TRACE(run.name);
        PAL::PressLatch latch(4);
        bool held = false;
        std::string shown;
        for (const std::string& step : run.events)
        {
            for (char event : step)
            {
                if (event == 'p')
                    latch.Press(2);
                held = event == 'p';
            }
            uint8_t state[4] = {0, 0, uint8_t(held ? 0x80 : 0), 0};
            latch.Read(state, 4, 0x80);
            shown += (state[2] & 0x80) ? 'D' : 'u';
            EXPECT_EQ(state[0] | state[1] | state[3], 0) << "other keys untouched";
        }
        EXPECT_EQ(shown, run.shown);
    }
}

TEST(PressLatchTest, MasksAndOutOfRangeEntries)
{
    PAL::PressLatch latch(3);
    latch.Press(0);
    latch.Press(2);
    latch.Press(3); // out of range: ignored
    latch.Press(99);
    // Bit 1 held, bits 0 and 2 tapped, bit 3 is not the latch's.
    EXPECT_EQ(latch.Read(0b1010u), 0b1111u);
    EXPECT_EQ(latch.Read(0b1010u), 0b1010u);
    // A read of fewer entries than the latch has leaves the rest waiting.
    latch.Press(2);
    uint8_t two[2] = {0, 0};
    latch.Read(two, 2, 1);
    EXPECT_EQ(two[0] | two[1], 0);
    EXPECT_EQ(latch.Read(0u), 0b100u);
}
} // namespace
