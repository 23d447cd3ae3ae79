/*
 * Compares the engine-code table with an independent list of runs, then checks the named codes and
 * the lookup's range limits.
 */
#include <gtest/gtest.h>

#include "foundation/input/Input_KeyTable.h"

namespace
{
TEST(KeyTable, RunsMapEngineCodesToVirtualKeys)
{
    struct Run
    {
        int firstCode, lastCode, firstVirtualKey;
    };
    // Inside a run both codes rise together, so code 55 gives 65 + (55 - 53) = 67. A new run
    // starts wherever the virtual keys jump.
    const Run runs[] = {
        {0, 5, 1},       {6, 7, 8},       {8, 9, 12},      {10, 15, 16},    {16, 17, 21},    {18, 20, 23},
        {21, 21, 25},    {22, 26, 27},    {27, 42, 32},    {43, 52, 48},    {53, 78, 65},    {79, 81, 91},
        {82, 82, 95},    {83, 98, 96},    {99, 122, 112},  {123, 125, 144}, {126, 126, 146}, {127, 130, 147},
        {131, 154, 160}, {155, 161, 186}, {162, 166, 219}, {167, 173, 225}, {174, 195, 233},
    };
    int covered = 0;
    for (const Run& run : runs)
    {
        // Run 16-17 repeats one key (both map to 21).
        bool repeat = run.firstCode == 16;
        for (int code = run.firstCode; code <= run.lastCode; ++code, ++covered)
            EXPECT_EQ(Input::KeyTable[code], repeat ? 21 : run.firstVirtualKey + (code - run.firstCode))
                << "code " << code;
    }
    // Adding up the run lengths catches a table that grew or shrank without its runs being
    // updated; codes 0 to 195 make 196.
    EXPECT_EQ(covered, Input::kKeyCount);
}

TEST(KeyTable, NamedCodesAndRange)
{
    EXPECT_EQ(Input::VirtualKeyOf(Input::kKeyTab), 9);
    EXPECT_EQ(Input::VirtualKeyOf(Input::kKeyEnter), 13);
    EXPECT_EQ(Input::VirtualKeyOf(Input::kKeyEscape), 27);
    EXPECT_EQ(Input::VirtualKeyOf(Input::kKeySpace), 32);
    EXPECT_EQ(Input::VirtualKeyOf(Input::kKeyA), 'A');
    EXPECT_EQ(Input::VirtualKeyOf(Input::kKeyD), 'D');
    EXPECT_EQ(Input::VirtualKeyOf(Input::kKeyS), 'S');
    EXPECT_EQ(Input::VirtualKeyOf(Input::kKeyW), 'W');
    EXPECT_EQ(Input::VirtualKeyOf(Input::kKeyLeftShift), 160);
    // Code 195 is the last entry, 233 + (195 - 174) = 254. Codes on either side of the table give
    // -1 and must not index it.
    EXPECT_EQ(Input::VirtualKeyOf(195), 254);
    EXPECT_EQ(Input::VirtualKeyOf(196), -1);
    EXPECT_EQ(Input::VirtualKeyOf(-1), -1);
}
} // namespace
