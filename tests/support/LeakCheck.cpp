#include "tests/support/LeakCheck.h"

#include "tests/support/ChildTest.h"

namespace Test
{
int RunLeakCheckedChildTest(const std::string& testName, const std::vector<std::string>& environment)
{
    std::vector<std::string> changes = environment;
    // intercept_tls_get_addr=0: with it on, the checker of this toolchain
    // guesses the bounds of a library's thread-local block from the bytes
    // before it when the block starts 16 bytes past a page boundary; glibc
    // 2.25 and later keep no such header there, the guess is garbage, and the
    // checker's own thread dies reading it. Where that happens depends on the
    // heap's layout (the same build crashed in one folder and not in another).
    // Without the guess the blocks are still looked through: the dynamic
    // linker made them, and the checker counts what it makes as reachable.
    // Only a heap laid out as in that one folder shows the option missing,
    // so no test guards it: keep it wherever leaks are checked.
    changes.push_back("ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0");
    return RunChildTest(testName, changes);
}
} // namespace Test
