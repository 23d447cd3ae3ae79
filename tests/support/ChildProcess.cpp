/*
 * Starts other programs with posix_spawnp, polls them with waitpid and captures output through a
 * pipe. A ChildProcess holds one pid; IsRunning reaps the child once it has ended and stores how,
 * and WaitForEnd, Signal and Kill ask it first, so they act on a child this object has not reaped
 * yet. RunTool builds on the class: it gives the child the write end of a pipe, drains the read
 * end, then waits for the exit within the same deadline.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

extern char** environ;

namespace Test
{
double MonotonicMilliseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// An inherited entry is kept when no change has the same text before its '='. With A=1 and B=2
// inherited, the changes "A=3" and "B" drop both entries and then append A=3 alone.
std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& changes)
{
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry)
    {
        const std::string text(*entry);
        bool changed = false;
        for (const std::string& change : changes)
            changed = changed || nameOf(change) == nameOf(text);
        if (!changed)
            result.push_back(text);
    }
    for (const std::string& change : changes)
        if (change.find('=') != std::string::npos)
            result.push_back(change);
    return result;
}

ChildProcess::~ChildProcess()
{
    Kill();
}

bool ChildProcess::Start(const std::vector<std::string>& arguments, const Options& options)
{
    // The pid is kept after the child ends, so an object that has started one child refuses to
    // start a second.
    if (pid > 0 || arguments.empty())
        return false;
    // The spawn call wants null-terminated arrays of mutable char pointers. The strings in env and
    // args own those bytes, so neither vector may change between filling the arrays and the spawn.
    std::vector<std::string> env = ChangedEnvironment(options.environment);
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (std::string& argument : args)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.outputDescriptor >= 0)
        posix_spawn_file_actions_adddup2(&actions, options.outputDescriptor, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(
            &actions, STDOUT_FILENO, options.outputFile.empty() ? "/dev/null" : options.outputFile.c_str(),
            O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added: descriptor 1 already leads to the chosen
    // output when it is copied to 2 here.
    if (options.keepErrors)
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Added after the output file is opened, so a relative outputFile is resolved from this
    // process's folder and not from the child's.
    if (!options.folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
    const int result = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
    {
        // Back to -1, so that IsRunning says false and Start may be tried again.
        pid = -1;
        return false;
    }
    ended = false;
    return true;
}

bool ChildProcess::IsRunning()
{
    if (pid <= 0 || ended)
        return false;
    int status = 0;
    // WNOHANG returns 0 while the child runs. The call that returns the pid also reaps it, so the
    // status has to be stored now; it cannot be asked for again.
    if (waitpid(pid, &status, WNOHANG) != pid)
        return true;
    ended = true;
    exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    endSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return false;
}

bool ChildProcess::WaitForEnd(double limitMs)
{
    const double deadline = MonotonicMilliseconds() + limitMs;
    // The child is looked at before the clock, so even a limit of 0 notices one that has already
    // ended.
    while (IsRunning())
    {
        if (MonotonicMilliseconds() > deadline)
            return false;
        usleep(10000);
    }
    return true;
}

void ChildProcess::Signal(int signal)
{
    if (IsRunning())
        kill(pid, signal);
}

void ChildProcess::Kill()
{
    if (!IsRunning())
        return;
    kill(pid, SIGKILL);
    int status = 0;
    // SIGKILL cannot be caught or ignored, so this wait can block without a limit.
    waitpid(pid, &status, 0);
    ended = true;
    exitStatus = -1;
    endSignal = SIGKILL;
}

std::string ChildProcess::DescribeEnd() const
{
    if (pid > 0 && !ended)
        return "running";
    // An object whose child was not started also lands here and reads "exit -1".
    return endSignal ? "signal " + std::to_string(endSignal) : "exit " + std::to_string(exitStatus);
}

int RunTool(const std::vector<std::string>& arguments, std::string* output,
            const std::vector<std::string>& environment, double limitMs)
{
    int pipeFds[2];
    // Close-on-exec leaves the child just the copy that dup2 puts on its standard output, which
    // does not carry the flag.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    ChildProcess tool;
    ChildProcess::Options options;
    options.environment = environment;
    options.outputDescriptor = pipeFds[1];
    options.keepErrors = false;
    const bool started = tool.Start(arguments, options);
    // While this process holds a write end, read cannot report the end of the output and the loop
    // below would run to its deadline.
    close(pipeFds[1]);
    if (!started)
    {
        close(pipeFds[0]);
        return -1;
    }
    // Read while it runs, so that a long output never fills the pipe.
    std::string text;
    const double deadline = MonotonicMilliseconds() + limitMs;
    for (;;)
    {
        pollfd entry{pipeFds[0], POLLIN, 0};
        // The 10 ms limit lets the deadline be checked while a tool stays silent.
        const int ready = poll(&entry, 1, 10);
        if (ready > 0)
        {
            char buffer[4096];
            const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
            if (got > 0)
            {
                text.append(buffer, size_t(got));
                continue;
            }
            if (got == 0)
                break; // every writer closed
        }
        if (MonotonicMilliseconds() > deadline)
            break;
    }
    close(pipeFds[0]);
    // A tool may close its output and run on, so its exit gets what is left of the time. On an
    // overrun, output is left untouched.
    if (!tool.WaitForEnd(std::max(0.0, deadline - MonotonicMilliseconds())))
        return -1; // the destructor kills it
    if (output)
        *output = text;
    return tool.GetExitStatus();
}
} // namespace Test
