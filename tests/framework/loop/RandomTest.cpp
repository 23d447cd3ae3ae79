/*
 * Pins down the random helpers built on one seeded raw generator: exact sequences, draws used per
 * call, rounding, distribution and bounds. Zemira::RandomSeed sets the state that Core::RandomNext
 * and the helpers all draw from, so each test seeds first and its results depend on the order of
 * calls after that. The expected values fit a fraction t = raw / 32767, which scales the span and,
 * for integers, is rounded to the nearest whole number.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "foundation/core/Core_Random.h"
#include "framework/loop/Zemira_Random.h"

namespace
{
// Seeds whose first draw is the raw value named (the generator is fixed, so
// these hold on every machine).
constexpr uint32_t kFirstDrawIs0 = 0;
// The two middle draws straddle one half: 16383 / 32767 is about 0.49998 and 16384 / 32767 about
// 0.50002.
constexpr uint32_t kFirstDrawIs16383 = 12442;
constexpr uint32_t kFirstDrawIs16384 = 39021;
constexpr uint32_t kFirstDrawIs32767 = 24884;

TEST(RandomTest, FixedSeedGivesTheSameSequencesEverywhere)
{
    Zemira::RandomSeed(12345);
    std::vector<int32_t> raw;
    for (int i = 0; i < 6; ++i)
        raw.push_back(Core::RandomNext());
    EXPECT_EQ(raw, (std::vector<int32_t>{21468, 9988, 22117, 3498, 16927, 16045}));

    // Seeding again replays the raw draws above: 21468 / 32767 is about 0.655, so RandomInt(10)
    // rounds 6.55 to 7, and 9988 gives 3.05, so 3.
    Zemira::RandomSeed(12345);
    std::vector<int32_t> tens;
    for (int i = 0; i < 8; ++i)
        tens.push_back(Zemira::RandomInt(10));
    EXPECT_EQ(tens, (std::vector<int32_t>{7, 3, 7, 1, 5, 5, 6, 4}));

    Zemira::RandomSeed(12345);
    std::vector<int32_t> negative;
    for (int i = 0; i < 8; ++i)
        negative.push_back(Zemira::RandomInt(-3));
    // The same draws scaled by -3: -1.97 rounds to -2, -0.91 to -1, and the fourth, -0.32, to 0.
    EXPECT_EQ(negative, (std::vector<int32_t>{-2, -1, -2, 0, -2, -1, -2, -1}));

    Zemira::RandomSeed(777);
    std::vector<int32_t> reversed;
    for (int i = 0; i < 8; ++i)
        reversed.push_back(Zemira::RandomIntRange(7, 3));
    EXPECT_EQ(reversed, (std::vector<int32_t>{6, 6, 6, 5, 5, 5, 4, 5}));

    Zemira::RandomSeed(12345);
    // -1 + 2 * 0.65517 is about 0.31034; the exact comparison also catches a change in the order
    // of the float arithmetic.
    EXPECT_EQ(Zemira::RandomFloat(-1.0f, 1.0f), 0.3103426694869995f);
    EXPECT_EQ(Zemira::RandomFloat(-1.0f, 1.0f), -0.3903622627258301f);
}

TEST(RandomTest, EachFunctionDrawsExactlyOneNumber)
{
    const Math::Point2D p(0, 0), q(4, 2);
    const Math::Vector4D c1(0, 0, 0, 1), c2(1, 1, 1, 1);
    const std::vector<std::function<void()>> draws = {
        [] { Zemira::RandomInt(5); },
        [] { Zemira::RandomIntRange(-4, 9); },
        [] { Zemira::RandomFloat(2.0f, 3.0f); },
        [&] { Zemira::RandomPointBetween(p, q); },
        [&] { Zemira::RandomColorBetween(c1, c2); },
    };
    for (size_t i = 0; i < draws.size(); ++i)
    {
        Zemira::RandomSeed(99);
        draws[i]();
        // After one draw inside the function this is the second number of seed 99; a function
        // drawing none or two would leave the first or third here.
        const int32_t next = Core::RandomNext();
        Zemira::RandomSeed(99);
        Core::RandomNext();
        EXPECT_EQ(next, Core::RandomNext()) << "function " << i;
    }
}

TEST(RandomTest, RoundingAtTheMiddleAndTheEnds)
{
    struct Case
    {
        uint32_t seed;
        int32_t n;
        int32_t expected;
    };
    // RandomInt(1) is 1 only from raw 16384 on (t just above one half).
    const Case cases[] = {
        {kFirstDrawIs16383, 1, 0}, {kFirstDrawIs16384, 1, 1},   {kFirstDrawIs0, 7, 0},
        {kFirstDrawIs32767, 7, 7}, {kFirstDrawIs32767, -7, -7}, {kFirstDrawIs32767, 0, 0},
    };
    for (const Case& c : cases)
    {
        Zemira::RandomSeed(c.seed);
        EXPECT_EQ(Zemira::RandomInt(c.n), c.expected) << "seed " << c.seed << " n " << c.n;
    }

    Zemira::RandomSeed(kFirstDrawIs0);
    EXPECT_EQ(Zemira::RandomFloat(2.5f, 7.0f), 2.5f);
    Zemira::RandomSeed(kFirstDrawIs32767);
    EXPECT_FLOAT_EQ(Zemira::RandomFloat(2.5f, 7.0f), 7.0f);
    Zemira::RandomSeed(kFirstDrawIs32767);
    // Both coordinates reach their end together, as one draw serves x and y.
    const Math::Point2D end = Zemira::RandomPointBetween(Math::Point2D(-1, 3), Math::Point2D(5, -9));
    EXPECT_FLOAT_EQ(end.x, 5.0f);
    EXPECT_FLOAT_EQ(end.y, -9.0f);
    Zemira::RandomSeed(5);
    EXPECT_EQ(Zemira::RandomIntRange(5, 5), 5);
}

TEST(RandomTest, EndValuesComeHalfAsOftenAsTheValuesBetween)
{
    Zemira::RandomSeed(2024);
    int counts[3] = {0, 0, 0};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i)
    {
        const int32_t value = Zemira::RandomInt(2);
        // These must stop the test, since the value indexes counts next.
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 2);
        ++counts[value];
    }
    // Rounding 2 * t gives 0 below t = 0.25, 2 above 0.75 and 1 in the half between.
    EXPECT_NEAR(counts[0] / double(draws), 0.25, 0.02);
    EXPECT_NEAR(counts[1] / double(draws), 0.50, 0.02);
    EXPECT_NEAR(counts[2] / double(draws), 0.25, 0.02);
}

TEST(RandomTest, ResultsStayInsideTheirRanges)
{
    Zemira::RandomSeed(31);
    for (int i = 0; i < 2000; ++i)
    {
        const int32_t range = Zemira::RandomIntRange(7, 3);
        EXPECT_TRUE(range >= 3 && range <= 7) << range;
        const int32_t negative = Zemira::RandomInt(-3);
        EXPECT_TRUE(negative >= -3 && negative <= 0) << negative;
        // The extremes of the integers neither overflow nor leave the range.
        const int32_t lowest = Zemira::RandomInt(INT32_MIN);
        // Only the upper bound needs a check, as no int32_t lies below INT32_MIN.
        EXPECT_LE(lowest, 0);
        // (UBSan watches the widest span, whose difference overflows 32 bits.)
        Zemira::RandomIntRange(INT32_MIN, INT32_MAX);
        const float f = Zemira::RandomFloat(-2.0f, 3.0f);
        EXPECT_TRUE(f >= -2.0f && f <= 3.0f) << f;
        const Math::Vector4D grey =
            Zemira::RandomColorBetween(Math::Vector4D(0, 0, 0, 1), Math::Vector4D(1, 1, 1, 1));
        // One fraction drives all channels, so a blend of black and white stays grey.
        EXPECT_EQ(grey.x, grey.y);
        EXPECT_EQ(grey.y, grey.z);
        EXPECT_EQ(grey.w, 1.0f);
    }
}
} // namespace
