/*
 * Pins exact results of the random generator and of the double-to-integer conversions, so a change
 * in either shows up as a changed number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/core/Core_NumberConversion.h"
#include "foundation/core/Core_Random.h"

namespace
{
TEST(Random, SequenceIsTheClassicFifteenBitGenerator)
{
    Core::RandomSeed(1);
    EXPECT_EQ(Core::RandomNext(), 16838);
    EXPECT_EQ(Core::RandomNext(), 5758);
    EXPECT_EQ(Core::RandomNext(), 10113);

    // The state wraps modulo 2^32: all ones times the multiplier plus 12345 leaves 3191464396, and
    // the returned value must still lie in 0..kRandomMax.
    Core::SetRandomState(0xFFFFFFFFu);
    int32_t value = Core::RandomNext();
    EXPECT_EQ(Core::GetRandomState(), 0xFFFFFFFFu * 1103515245u + 12345u);
    EXPECT_GE(value, 0);
    EXPECT_LE(value, Core::kRandomMax);
}

TEST(NumberConversion, OutsideNumbersNeverConvertUndefined)
{
    struct Case
    {
        double value;
        uint32_t expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Finite values drop their fraction, then wrap modulo 2^32: 4294967297.5 gives 1, -1.9 becomes
    // -1 and so 0xFFFFFFFF.
    const Case cases[] = {
        {0.0, 0u},
        {1.9, 1u},
        {-1.9, 0xFFFFFFFFu},
        {4294967296.0, 0u},
        {4294967297.5, 1u},
        {-4294967297.0, 0xFFFFFFFFu},
        {nan, 0u},
        {inf, 0u},
        {-inf, 0u},
        {1e300, 0u},
        {2147483648.0, 0x80000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Core::ToUInt32(c.value), c.expected) << c.value;
    EXPECT_EQ(Core::ToInt32(2147483648.0), -2147483647 - 1);
    EXPECT_EQ(Core::ToInt32(-5.5), -5);
}
} // namespace
