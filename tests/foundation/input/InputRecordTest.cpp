#include <gtest/gtest.h>

#include "foundation/input/Input_InputRecord.h"

namespace
{
using Input::InputRecord;

// One row per update: the input, then the record and whether it was listed.
struct Step
{
    bool down;
    InputRecord expected;
    bool listed;
};

InputRecord R(int down, int triggered, int held, int again, int released)
{
    return InputRecord{uint8_t(down), uint8_t(triggered), uint8_t(held), uint8_t(again), uint8_t(released)};
}

TEST(InputRecord, FollowsPressHoldReleaseAndPressAgain)
{
    const Step steps[] = {
        {false, R(0, 0, 0, 0, 0), false}, // idle: not listed
        {true, R(1, 1, 1, 1, 0), true},   // pressed: triggered
        {true, R(1, 0, 1, 0, 0), true},   // held: listed, no longer triggered
        {true, R(1, 0, 1, 0, 0), true},   {false, R(0, 0, 0, 0, 1), true}, // released: listed once
        {true, R(1, 1, 1, 1, 1), true}, // pressed right away: released survives
        {true, R(1, 0, 1, 0, 1), true},   {false, R(0, 0, 0, 0, 1), true},
        {false, R(0, 0, 0, 0, 0), false}, // up and not held before: released clears
    };
    InputRecord record;
    int row = 0;
    for (const Step& s : steps)
    {
        bool listed = Input::StepInputRecord(record, s.down);
        EXPECT_EQ(record, s.expected) << "row " << row;
        EXPECT_EQ(listed, s.listed) << "row " << row;
        ++row;
    }
}

TEST(InputRecord, ReadingMakesFlagBytesZeroOrOne)
{
    uint8_t bytes[5] = {7, 0, 255, 1, 2};
    EXPECT_EQ(Input::ReadInputRecord(bytes), R(1, 0, 1, 1, 1));
    uint8_t out[5];
    Input::WriteInputRecord(R(1, 0, 1, 0, 1), out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[4], 1);
}
} // namespace
