// Shared entry of every test program.
#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Test::PrepareTestProcess();
    return RUN_ALL_TESTS();
}
