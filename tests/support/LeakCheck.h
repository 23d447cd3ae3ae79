#pragma once

#include <string>
#include <vector>

// ENGINE_LEAK_CHECK is defined in AddressSanitizer builds, where LeakSanitizer
// is there to call (__lsan_disable, __lsan_enable,
// __lsan_do_recoverable_leak_check).

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_LEAK_CHECK 1
#endif
#endif

#ifdef ENGINE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace Test
{
// Runs a test of this program in a child with the leak checker on (see
// RunChildTest) and returns its exit status.
int RunLeakCheckedChildTest(const std::string& testName, const std::vector<std::string>& environment);
} // namespace Test
