#include "tests/support/LeakCheck.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "tests/support/ChildTest.h"

namespace Test
{
namespace
{
// What the checker prints when it could not look at all, a fault of its own.
constexpr const char* kCheckerFailed = "LeakSanitizer has encountered a fatal error";
constexpr int kAttempts = 3;
} // namespace

int RunLeakCheckedChildTest(const std::string& testName, const std::vector<std::string>& environment)
{
    std::vector<std::string> changes = environment;
    changes.push_back("ASAN_OPTIONS=detect_leaks=1:abort_on_error=0");
    char path[] = "/tmp/leak-checked-child-XXXXXX";
    const int file = mkstemp(path);
    if (file < 0)
        return -1;
    close(file);
    int status = -1;
    for (int attempt = 1; attempt <= kAttempts; ++attempt)
    {
        status = RunChildTestInto(testName, changes, path);
        std::ifstream output(path);
        const std::string text((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        if (status == 0 || text.find(kCheckerFailed) == std::string::npos)
            break;
        std::printf("(the leak checker failed on its own, attempt %d of %d)\n", attempt, kAttempts);
    }
    unlink(path);
    return status;
}
} // namespace Test
