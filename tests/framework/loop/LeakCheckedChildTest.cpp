// The leak check the level-switch tests run their children under: a child
// that loses blocks fails, the same child losing none passes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/LeakCheck.h"

namespace
{
// Blocks lost on purpose: their addresses are written in a list of the
// child's own, which is then wiped and freed, so nothing points to them.
[[gnu::noinline]] void LoseBlocksOnPurpose()
{
    constexpr int kBlocks = 8;
    auto* list = static_cast<void* volatile*>(std::calloc(kBlocks, sizeof(void*)));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < kBlocks; ++i)
        list[i] = std::malloc(48);
    for (int i = 0; i < kBlocks; ++i)
        list[i] = nullptr;
    std::free(const_cast<void**>(list));
}
} // namespace

TEST(LeakCheckedChildTest, AChildThatLosesBlocksFails)
{
#ifndef ENGINE_LEAK_CHECK
    GTEST_SKIP() << "the leak check runs in the ASan build";
#endif
    const int losing =
        ::Test::RunLeakCheckedChildTest("DISABLED_LeakCheckedChild.*", {"ENGINE_TEST_LOSE_BLOCKS=1"});
    EXPECT_NE(losing, 0) << "a child that lost blocks passed its leak check";
    EXPECT_NE(losing, -1) << "the child did not run";
    EXPECT_EQ(::Test::RunLeakCheckedChildTest("DISABLED_LeakCheckedChild.*", {"ENGINE_TEST_LOSE_BLOCKS"}), 0);
}

// Checks for leaks as the level-switch children do, having lost blocks when
// ENGINE_TEST_LOSE_BLOCKS is set.
TEST(DISABLED_LeakCheckedChild, LosesBlocksWhenToldTo)
{
    if (std::getenv("ENGINE_TEST_LOSE_BLOCKS"))
        LoseBlocksOnPurpose();
#ifdef ENGINE_LEAK_CHECK
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "leaks are listed above";
#endif
}
