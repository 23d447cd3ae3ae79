// A fuzz target that loses a block at every input, for the fuzz smoke's
// test: a smoke run that checks its targets for leaks fails it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
// Where each block's one pointer is put, then wiped.
void* volatile lostBlock = nullptr;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t)
{
    lostBlock = std::malloc(64);
    lostBlock = nullptr;
    return 0;
}
