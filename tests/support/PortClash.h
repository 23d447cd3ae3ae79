#pragma once

#include <functional>

#include "foundation/core/Core_Stopwatch.h"
#include "tests/support/Patience.h"

namespace Test
{
// A host's datagram socket takes the number of the port the system gave its
// listener, as the protocol has it. While another program of the machine
// holds a datagram socket of that number (the tests run side by side), the
// host's start is refused; a refused start leaves nothing open, so it is made
// again, on another port the system gives.
inline bool StartWhilePortsClash(const std::function<bool()>& start)
{
    Core::Stopwatch clock;
    clock.Start();
    while (!start())
        if (clock.GetElapsed() >= kPatienceMs)
            return false;
    return true;
}
} // namespace Test
