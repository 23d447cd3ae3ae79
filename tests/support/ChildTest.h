#pragma once

#include <string>
#include <vector>

namespace Test
{
// Runs this test program again with the environment changed and only the
// named test selected (run even when its name starts with DISABLED_);
// returns its exit status, -1 when it could not run. For what a process can
// only do once, such as opening the sound device under another driver.
int RunChildTest(const std::string& testName, const std::vector<std::string>& environment);

// The same, without waiting: the child's process id (-1 when it could not
// start), for a test that runs alongside its child. WaitChildTest returns
// its exit status (-1 when it did not exit normally).
int StartChildTest(const std::string& testName, const std::vector<std::string>& environment);
int WaitChildTest(int pid);

// RunChildTest with the test program started from another path (a link to
// it under another name, say).
int RunChildTestAs(const std::string& program, const std::string& testName,
                   const std::vector<std::string>& environment);
} // namespace Test
