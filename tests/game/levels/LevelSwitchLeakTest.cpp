#include <gtest/gtest.h>

#include "collision/Collision_Engine.h"
#include "tests/game/support/GameTestSupport.h"
#include "tests/support/LeakCheck.h"

namespace
{
TEST(GameLevelSwitchLeakTest, EveryLevelBuiltAndLeftTwiceLeavesNothingBehind)
{
#ifndef ENGINE_LEAK_CHECK
    GTEST_SKIP() << "the leak check runs in the ASan build";
#endif
    // A child process: leak checking on, no sound device (OpenAL's own
    // threads keep blocks of their own).
    EXPECT_EQ(::Test::RunLeakCheckedChildTest("DISABLED_GameLevelSwitchLeakChild.*",
                                              {"ALSOFT_DRIVERS=no-such-backend"}),
              0);
}

TEST(DISABLED_GameLevelSwitchLeakChild, TwoRoundsOfEveryLevel)
{
    {
#ifdef ENGINE_LEAK_CHECK
        // The window, its OpenGL context and the first use of every level's
        // drawing: Mesa keeps blocks that are never freed.
        __lsan_disable();
#endif
        GameTest::RunningGame running(4, 320, 240);
        MyGame& game = *running.game;
        running.harness.RunFrames(3);
        for (uint32_t level = 0; level < MyLevelFactory::kLevelCount; ++level)
        {
            game.GoToLevel(static_cast<double>(level));
            running.harness.RunFrames(4);
        }
#ifdef ENGINE_LEAK_CHECK
        __lsan_enable();
#endif
        for (int round = 0; round < 2; ++round)
        {
            for (uint32_t level = 0; level < MyLevelFactory::kLevelCount; ++level)
            {
                game.GoToLevel(static_cast<double>(level));
                running.harness.RunFrames(4);
                ASSERT_EQ(game.GetCurrentLevelIndex(), level);
                EXPECT_EQ(game.GetCollisionAssets().size(), CollisionActors::kSlotCount);
                EXPECT_EQ(game.GetCollisionEngine()->GetLayerCount(), 3);
            }
        }
    }
#ifdef ENGINE_LEAK_CHECK
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "leaks are listed above";
#endif
}
} // namespace
