#pragma once

namespace Test
{
// How long a test waits for what must come (a message on loopback, a
// sound's end, a window or an event from the X server) before it calls it a
// hang. Generous on purpose: a busy two-core machine can keep a thread off
// the processor for seconds, and a wait that ends as soon as its condition
// holds costs nothing more when all is well. A test never judges speed
// with it; speed goals live in the benchmarks.
constexpr int kPatienceMs = 60000;
} // namespace Test
