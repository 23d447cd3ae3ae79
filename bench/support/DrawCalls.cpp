// The engine's libraries are linked into the benchmark program, so these
// definitions stand in for the driver's, count, and call the driver's.
#include "bench/support/DrawCalls.h"

#include <GL/gl.h>
#include <dlfcn.h>

namespace
{
long drawCalls = 0;
}

extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    using Function = void (*)(GLenum, GLint, GLsizei);
    static const auto driver = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "glDrawArrays"));
    ++drawCalls;
    driver(mode, first, count);
}

extern "C" void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    using Function = void (*)(GLenum, GLsizei, GLenum, const void*);
    static const auto driver = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "glDrawElements"));
    ++drawCalls;
    driver(mode, count, type, indices);
}

namespace Bench
{
long DrawCalls()
{
    return drawCalls;
}
} // namespace Bench
