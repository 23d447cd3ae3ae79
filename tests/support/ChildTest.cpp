#include "tests/support/ChildTest.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/ChildProcess.h"

namespace Test
{
int RunChildTest(const std::string& testName, const std::vector<std::string>& environment)
{
    return WaitChildTest(StartChildTest(testName, environment));
}

namespace
{
int StartProgram(std::string program, const std::string& testName,
                 const std::vector<std::string>& environment, const std::string& outputFile = "")
{
    // A child's tests are its parent's business: the test command's tally
    // counts the parent alone.
    std::vector<std::string> changes = environment;
    changes.push_back("ENGINE_TEST_TALLY_DIR");
    std::vector<std::string> env = ChangedEnvironment(changes);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string filter = "--gtest_filter=" + testName;
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {program.data(), filter.data(), disabled.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputFile.empty())
    {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    pid_t pid = 0;
    const int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : -1;
}

// The path of this test program; empty when it cannot be read.
std::string ThisProgram()
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    return length > 0 ? std::string(self, static_cast<size_t>(length)) : std::string();
}
} // namespace

int StartChildTest(const std::string& testName, const std::vector<std::string>& environment)
{
    const std::string self = ThisProgram();
    return self.empty() ? -1 : StartProgram(self, testName, environment);
}

int RunChildTestAs(const std::string& program, const std::string& testName,
                   const std::vector<std::string>& environment)
{
    return WaitChildTest(StartProgram(program, testName, environment));
}

int RunChildTestInto(const std::string& testName, const std::vector<std::string>& environment,
                     const std::string& outputFile)
{
    const std::string self = ThisProgram();
    return self.empty() ? -1 : WaitChildTest(StartProgram(self, testName, environment, outputFile));
}

int WaitChildTest(int pid)
{
    if (pid <= 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace Test
