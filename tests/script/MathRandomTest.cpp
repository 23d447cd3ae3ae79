// The math library's random numbers come from the engine's generator, so
// whoever puts its state back (a replay) gets the same rolls; the arguments
// keep Lua 5.1's rules.
#include <cmath>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <set>

#include "foundation/core/Core_Random.h"
#include "tests/script/ScriptTestSupport.h"

namespace
{
class MathRandomTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        savedRandomState = Core::GetRandomState();
    }
    void TearDown() override
    {
        Core::SetRandomState(savedRandomState);
        ScriptTest::TearDown();
    }

    // The number code returns; a Lua error fails the test.
    double Number(const std::string& code)
    {
        const int top = lua_gettop(state);
        double value = std::nan("");
        if (luaL_loadbuffer(state, code.data(), code.size(), "=test") != 0 || lua_pcall(state, 0, 1, 0) != 0)
            ADD_FAILURE() << code << ": " << lua_tostring(state, -1);
        else if (!lua_isnumber(state, -1))
            ADD_FAILURE() << code << " gave no number";
        else
            value = lua_tonumber(state, -1);
        lua_settop(state, top);
        return value;
    }

    uint32_t savedRandomState = 0;
};

TEST_F(MathRandomTest, RollsAreTheEnginesDrawsAndComeBackWithItsState)
{
    // Put back where it was, the engine's generator gives the same rolls.
    const std::string rolls = "return math.random(), math.random(6), math.random(-3, 3), math.random(1e6)";
    Core::SetRandomState(0x2468ACE1u);
    const std::vector<std::string> first = Values(rolls);
    Core::SetRandomState(0x2468ACE1u);
    EXPECT_EQ(Values(rolls), first);

    // randomseed seeds the engine's generator; each roll takes its next two
    // draws, the first as the high bits: with m = 2^15 a roll is the first
    // draw plus one, with m = 2^30 both draws make it.
    Run("math.randomseed(77)");
    EXPECT_EQ(Core::GetRandomState(), 77u);
    const int32_t high = Core::RandomNext();
    const int32_t low = Core::RandomNext();
    Run("math.randomseed(77)");
    EXPECT_EQ(Number("return math.random(32768)"), high + 1.0);
    Run("math.randomseed(77)");
    EXPECT_EQ(Number("return math.random(2^30)"), high * 32768.0 + low + 1.0);

    // A call refused for its arguments has taken its draws all the same, as
    // with Lua's own; the seed is taken as an int and then unsigned, as
    // srand took it.
    Core::SetRandomState(5);
    Core::RandomNext();
    Core::RandomNext();
    const uint32_t afterTwoDraws = Core::GetRandomState();
    Core::SetRandomState(5);
    EXPECT_NE(Error("math.random(0)"), "");
    EXPECT_EQ(Core::GetRandomState(), afterTwoDraws);
    Run("math.randomseed(-1)");
    EXPECT_EQ(Core::GetRandomState(), 0xFFFFFFFFu);
    Run("math.randomseed(2.9)");
    EXPECT_EQ(Core::GetRandomState(), 2u);
}

// The highest roll: both draws 32767 make 2^30 - 1 of the 2^30 steps, which
// stays below 1 and at the top of every interval.
TEST_F(MathRandomTest, TheHighestDrawsStayInsideEveryInterval)
{
    constexpr uint32_t kBeforeTwoHighestDraws = 0x5A925805u;
    Core::SetRandomState(kBeforeTwoHighestDraws);
    ASSERT_EQ(Core::RandomNext(), Core::kRandomMax);
    ASSERT_EQ(Core::RandomNext(), Core::kRandomMax);

    const struct
    {
        const char* code;
        double expected;
    } rolls[] = {
        {"return math.random()", 1073741823.0 / 1073741824.0},
        {"return math.random(6)", 6},
        {"return math.random(-3, 3)", 3},
        {"return math.random(2^30)", 1073741824.0},
    };
    for (const auto& roll : rolls)
    {
        Core::SetRandomState(kBeforeTwoHighestDraws);
        EXPECT_EQ(Number(roll.code), roll.expected) << roll.code;
    }
    Core::SetRandomState(kBeforeTwoHighestDraws);
    EXPECT_LT(Number("return math.random()"), 1.0);
}

TEST_F(MathRandomTest, ArgumentsKeepLuasRules)
{
    Core::RandomSeed(1);
    const struct
    {
        const char* call;
        double lowest, highest; // [lowest, highest], or [0, 1) for no argument
        bool integral;
    } ranges[] = {
        {"math.random()", 0.0, 1.0, false},
        {"math.random(1)", 1, 1, true},
        {"math.random(3)", 1, 3, true},
        {"math.random(2.9)", 1, 2, true},
        {"math.random('4')", 1, 4, true},
        {"math.random(-2, 1)", -2, 1, true},
        {"math.random(5, 5)", 5, 5, true},
        {"math.random(-2147483648, 2147483647)", -2147483648.0, 2147483647.0, true},
    };
    for (const auto& range : ranges)
    {
        SCOPED_TRACE(range.call);
        std::set<double> seen;
        for (int i = 0; i < 400; ++i)
        {
            const double roll = Number(std::string("return ") + range.call);
            seen.insert(roll);
            if (range.integral)
            {
                ASSERT_EQ(roll, std::floor(roll));
                ASSERT_GE(roll, range.lowest);
                ASSERT_LE(roll, range.highest);
            }
            else
            {
                ASSERT_GE(roll, 0.0);
                ASSERT_LT(roll, 1.0);
            }
        }
        // Small intervals are covered end to end; the others spread.
        if (range.integral && range.highest - range.lowest < 4)
            EXPECT_EQ(seen.size(), static_cast<size_t>(range.highest - range.lowest + 1));
        else
            EXPECT_GT(seen.size(), 300u);
    }

    // More than one 15-bit draw behind each roll: a single one would give
    // random(2^20) only multiples of 32, plus one.
    bool finer = false;
    for (int i = 0; i < 8 && !finer; ++i)
        finer = std::fmod(Number("return math.random(2^20)") - 1.0, 32.0) != 0.0;
    EXPECT_TRUE(finer);

    const struct
    {
        const char* code;
        const char* message;
    } errors[] = {
        {"math.random(0)", "test:1: bad argument #1 to 'random' (interval is empty)"},
        {"math.random(-2.5)", "test:1: bad argument #1 to 'random' (interval is empty)"},
        {"math.random(3, 2)", "test:1: bad argument #2 to 'random' (interval is empty)"},
        {"math.random(1, 2, 3)", "test:1: wrong number of arguments"},
        {"math.random('x')", "test:1: bad argument #1 to 'random' (number expected, got string)"},
        {"math.random(1, nil)", "test:1: bad argument #2 to 'random' (number expected, got nil)"},
        {"math.randomseed()", "test:1: bad argument #1 to 'randomseed' (number expected, got no value)"},
        {"math.randomseed({})", "test:1: bad argument #1 to 'randomseed' (number expected, got table)"},
    };
    for (const auto& error : errors)
        EXPECT_EQ(Error(error.code), error.message) << error.code;
}
} // namespace
