#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
// What the script reports on its standard output, one "key value" per line.
std::string RunCommand(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    return output;
}

// The real program on an X display (a private Xvfb unless one is set): it
// opens its window on the intro, keeps running, and ends normally when its
// own process is asked to stop (SDL turns the signal into a quit).
TEST(ExecutableTest, TheGameRunsUnderXAndQuitsCleanlyWhenItsProcessIsStopped)
{
    const std::string script = std::string(GAME_TEST_DATA_DIR) + "/run-executable.sh";
    const std::string output = RunCommand("'" + std::string(WITH_DISPLAY_SCRIPT) + "' '" + script + "' '" +
                                          std::string(THE_VARNOK_PROGRAM) + "' 2>&1");
    EXPECT_NE(output.find("window The_Varnok\n"), std::string::npos) << output;
    // The game's 1024 x 768 (Xvfb offers just that one mode for full screen).
    EXPECT_NE(output.find("size 1024 768\n"), std::string::npos) << output;
    EXPECT_NE(output.find("running yes\n"), std::string::npos) << output;
    EXPECT_NE(output.find("exit 0\n"), std::string::npos) << output;
}
} // namespace
