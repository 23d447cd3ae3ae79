#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace Test
{
// Milliseconds on the monotonic clock (for stage times and last-resort limits).
double MonotonicMilliseconds();

// This process's environment with changes: "NAME=value" sets a name, a bare
// "NAME" removes it.
std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& changes);

// Another program run beside a test, started from PATH (or a path). A child
// still running when the object goes is killed and reaped.
class ChildProcess
{
public:
    struct Options
    {
        // Changes as ChangedEnvironment takes them.
        std::vector<std::string> environment;
        // The folder it starts in (this process's when empty).
        std::string folder;
        // Where its standard output goes: a file, or a descriptor of this
        // process; nowhere when neither is given.
        std::string outputFile;
        int outputDescriptor = -1;
        // Its standard error goes with the output, or nowhere.
        bool keepErrors = true;
    };

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Start(const std::vector<std::string>& arguments, const Options& options);

    // Whether it still runs (an ended child is reaped here).
    bool IsRunning();
    // Waits for the end, at most limitMs; false when it still runs.
    bool WaitForEnd(double limitMs);
    // Sends a signal while it runs.
    void Signal(int signal);
    // Kills and reaps it.
    void Kill();

    pid_t GetPid() const { return pid; }
    // After the end: the exit status, or -1 when a signal ended it.
    int GetExitStatus() const { return exitStatus; }
    // "exit N", "signal N", or "running".
    std::string DescribeEnd() const;

private:
    pid_t pid = -1;
    bool ended = false;
    int exitStatus = -1;
    int endSignal = 0;
};

// Runs a tool to its end and returns its exit status, -1 when it could not
// start or overran limitMs (then it is killed); output receives its standard
// output.
int RunTool(const std::vector<std::string>& arguments, std::string* output = nullptr,
            const std::vector<std::string>& environment = {}, double limitMs = 60000.0);
} // namespace Test
