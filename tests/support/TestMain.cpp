// Shared entry of every test program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>

#include "tests/support/TestEnvironment.h"

namespace
{
// ctest runs a suite per process: with ENGINE_TEST_TALLY_DIR set, each process
// leaves its counts of passed, failed and skipped tests there in a file of its
// own, so the test command can report tests rather than processes.
class TallyWriter : public ::testing::EmptyTestEventListener
{
public:
    explicit TallyWriter(std::string directory) : directory_(std::move(directory)) {}

    void OnTestProgramEnd(const ::testing::UnitTest& run) override
    {
        std::ofstream file(directory_ + "/" + std::to_string(::getpid()));
        file << run.successful_test_count() << ' ' << run.failed_test_count() << ' '
             << run.skipped_test_count() << '\n';
    }

private:
    std::string directory_;
};
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (const char* tally = std::getenv("ENGINE_TEST_TALLY_DIR"); tally && *tally)
        ::testing::UnitTest::GetInstance()->listeners().Append(new TallyWriter(tally));
    Test::PrepareTestProcess();
    const int result = RUN_ALL_TESTS();
    // ctest names each suite by a filter: one that selects nothing (a suite
    // name the filter cannot express) fails instead of passing empty.
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0)
    {
        std::fprintf(stderr, "No test matches the filter.\n");
        return 1;
    }
    return result;
}
