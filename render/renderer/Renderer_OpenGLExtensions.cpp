/*
 * Looks up OpenGL extension functions by name through SDL into one shared table, and reads and
 * splits the window-system binding's extension string. The table is refilled or emptied as a
 * whole, and the lookups need a current context.
 */
#include "render/renderer/Renderer_OpenGLExtensions.h"

#include <SDL.h>
#include <cstring>

namespace Renderer
{
namespace
{
// One table with no lock around it; it is empty until LoadExtensionProcs runs.
ExtensionProcs procs;

template <class T> void Load(T& entry, const char* name)
{
    // The name's function must match the member's signature, since the cast checks nothing; a null
    // result is stored as it is, so callers test an entry before calling it.
    entry = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
}
} // namespace

ExtensionProcs& GetExtensionProcs()
{
    return procs;
}

void LoadExtensionProcs()
{
    Load(procs.activeTexture, "glActiveTextureARB");
    Load(procs.clientActiveTexture, "glClientActiveTextureARB");
    Load(procs.secondaryColorPointer, "glSecondaryColorPointer");
    Load(procs.fogCoordPointer, "glFogCoordPointer");
    Load(procs.secondaryColorPointerEXT, "glSecondaryColorPointerEXT");
    Load(procs.bindBuffer, "glBindBufferARB");
    Load(procs.bufferData, "glBufferDataARB");
    Load(procs.bufferSubData, "glBufferSubDataARB");
    Load(procs.deleteBuffers, "glDeleteBuffersARB");
    Load(procs.genBuffers, "glGenBuffersARB");
    Load(procs.mapBuffer, "glMapBufferARB");
    Load(procs.unmapBuffer, "glUnmapBufferARB");
}

void ClearExtensionProcs()
{
    procs = ExtensionProcs();
}

// For example "a", two spaces, "b" and a space give "a", "" and "b".
std::vector<std::string> SplitExtensionString(const char* text)
{
    std::vector<std::string> names;
    if (!text)
        return names;
    std::string piece;
    for (const char* c = text; *c; ++c)
    {
        if (*c == ' ')
        {
            names.push_back(piece.substr(0, 255));
            piece.clear();
        }
        else
        {
            piece += *c;
        }
    }
    // The last name has no space after it to push it in the loop.
    if (!piece.empty())
        names.push_back(piece.substr(0, 255));
    return names;
}

// The GLX and EGL functions are found by name at run time, so neither library has to be linked.
const char* GetBindingExtensionString()
{
    if (!SDL_GL_GetCurrentContext())
        return nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0)
    {
        using GetDisplay = void* (*)();
        using Query = const char* (*)(void*, int);
        auto getDisplay = reinterpret_cast<GetDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
        auto query = reinterpret_cast<Query>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
        void* display = getDisplay ? getDisplay() : nullptr;
        // Asks about screen 0, whichever screen the window is on.
        return display && query ? query(display, 0) : nullptr;
    }
    using GetDisplay = void* (*)();
    using Query = const char* (*)(void*, int);
    auto getDisplay = reinterpret_cast<GetDisplay>(SDL_GL_GetProcAddress("eglGetCurrentDisplay"));
    auto query = reinterpret_cast<Query>(SDL_GL_GetProcAddress("eglQueryString"));
    constexpr int kEglExtensions = 0x3055;
    void* display = getDisplay ? getDisplay() : nullptr;
    return display && query ? query(display, kEglExtensions) : nullptr;
}
} // namespace Renderer
