#pragma once

#include <string>
#include <vector>

namespace Renderer
{
// Extension entry points, loaded for the current context. A name the driver
// does not offer stays null; so do the names of another platform's binding.
struct ExtensionProcs
{
    void (*activeTexture)(unsigned int) = nullptr;
    void (*clientActiveTexture)(unsigned int) = nullptr;
    void (*secondaryColorPointer)(int, unsigned int, int, const void*) = nullptr;
    void (*fogCoordPointer)(unsigned int, int, const void*) = nullptr;
    void (*secondaryColorPointerEXT)(int, unsigned int, int, const void*) = nullptr;
    void (*bindBuffer)(unsigned int, unsigned int) = nullptr;
    void (*bufferData)(unsigned int, long, const void*, unsigned int) = nullptr;
    void (*bufferSubData)(unsigned int, long, long, const void*) = nullptr;
    void (*deleteBuffers)(int, const unsigned int*) = nullptr;
    void (*genBuffers)(int, unsigned int*) = nullptr;
    void* (*mapBuffer)(unsigned int, unsigned int) = nullptr;
    unsigned char (*unmapBuffer)(unsigned int) = nullptr;
};

// The process-wide table: filled for the current context, emptied when the
// context it was loaded for is deleted.
ExtensionProcs& GetExtensionProcs();
void LoadExtensionProcs();
void ClearExtensionProcs();

// Cuts an extension string at every single space: two spaces in a row give
// an empty entry, a trailing space none; pieces longer than 255 characters
// are cut to 255. A null string gives no entry.
std::vector<std::string> SplitExtensionString(const char* text);

// The extension string of the platform's OpenGL binding for the current
// context (GLX under X11, EGL otherwise), or null when there is none.
const char* GetBindingExtensionString();

// A list of extension names of the binding for the current context.
class OpenGLExtensions
{
public:
    void Fill() { names = SplitExtensionString(GetBindingExtensionString()); }
    void Clear() { names.clear(); }
    const std::vector<std::string>& GetNames() const { return names; }

private:
    std::vector<std::string> names;
};
} // namespace Renderer
