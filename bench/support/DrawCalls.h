#pragma once

namespace Bench
{
// OpenGL draw calls made since the program started. A program that links
// support/DrawCalls.cpp counts them: every glDrawArrays and glDrawElements of
// the renderer passes there on its way to the driver.
long DrawCalls();
} // namespace Bench
