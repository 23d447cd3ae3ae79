/*
 * Runs a test program again as a child process with one test selected, and turns its end into an
 * exit status. Starting yields a plain process id and WaitChildTest reaps it; RunChildTest and
 * RunChildTestAs chain the two. A failed start travels as the id -1, which WaitChildTest hands
 * back as -1, so the chain needs no check in between.
 */
#include "tests/support/ChildTest.h"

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
                 const std::vector<std::string>& environment)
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
    pid_t pid = 0;
    // The program is taken as a path, with no search of PATH, and without file actions the child
    // writes to this process's own output.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    return pid;
}
} // namespace

int StartChildTest(const std::string& testName, const std::vector<std::string>& environment)
{
    char self[4096];
    // readlink adds no terminator, so one byte is held back for the zero written below.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return -1;
    self[length] = 0;
    return StartProgram(self, testName, environment);
}

int RunChildTestAs(const std::string& program, const std::string& testName,
                   const std::vector<std::string>& environment)
{
    return WaitChildTest(StartProgram(program, testName, environment));
}

int WaitChildTest(int pid)
{
    // waitpid reads -1 and 0 as "some child", so a failed start must stop here or it would reap an
    // unrelated one.
    if (pid <= 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace Test
