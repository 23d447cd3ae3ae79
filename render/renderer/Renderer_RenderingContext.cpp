/*
 * Creates an OpenGL context on a window, binds it on request and unbinds it before deletion.
 * Creating, binding and unbinding each announce the call first and check its result right after.
 * The extension list is filled only by a successful MakeCurrent, so that has to come before the
 * list is read.
 */
#include "render/renderer/Renderer_RenderingContext.h"

#include <SDL.h>

#include "foundation/pal/PAL_CallCheck.h"
#include "foundation/pal/PAL_Window.h"

namespace Renderer
{
namespace
{
constexpr const char* kSourceFile = "Internal_OGLRenderer";

// Ends the process with the "Error" report when an SDL call failed.
void CheckSDLCall(bool failed)
{
    // SDL's error text is stored before the check below runs, so that it is already in place then.
    if (failed)
        PAL::SetLastError(PAL::kSDLErrorCode, SDL_GetError());
    PAL::CheckWin32Call(failed);
}
} // namespace

RenderingContext::RenderingContext(PAL::Window* window) : window(window)
{
    // Without a usable window the context stays null, which makes IsValid false and MakeCurrent
    // fail.
    if (!window || !window->GetSDLWindow())
        return;
    // A compatibility context with the fixed-function pipeline: version 2.1
    // and no profile gives the newest compatibility context the driver has.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    pixelFormat = window->GetPixelFormat();
    PAL::BeginWin32Call("wglCreateContext", "Renderer::RenderingContext::RenderingContext", __LINE__,
                        kSourceFile);
    // SDL reads the GL attributes during creation, so they have to be set before this call.
    context = SDL_GL_CreateContext(window->GetSDLWindow());
    CheckSDLCall(context == nullptr);
}

RenderingContext::~RenderingContext()
{
    if (!context)
        return;
    // When this context is not the current one, the binding and the entry-point table are left
    // alone.
    if (SDL_GL_GetCurrentContext() == context)
    {
        PAL::BeginWin32Call("wglMakeCurrent", "Renderer::RenderingContext::~RenderingContext", __LINE__,
                            kSourceFile);
        const bool released = SDL_GL_MakeCurrent(window ? window->GetSDLWindow() : nullptr, nullptr) == 0;
        CheckSDLCall(!released);
        ClearExtensionProcs();
    }
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

bool RenderingContext::MakeCurrent(PAL::Window* newWindow)
{
    if (!context)
        return false;
    // A null newWindow, or the window already held, keeps the present one and goes straight to
    // binding.
    if (newWindow && newWindow != window)
    {
        // The old window is still needed for the release, so this runs before the field is
        // replaced.
        if (window && SDL_GL_GetCurrentContext() == context)
        {
            PAL::BeginWin32Call("wglMakeCurrent", "Renderer::RenderingContext::MakeCurrent", __LINE__,
                                kSourceFile);
            const bool released = SDL_GL_MakeCurrent(window->GetSDLWindow(), nullptr) == 0;
            CheckSDLCall(!released);
        }
        window = newWindow;
    }
    if (!window)
        return false;
    PAL::BeginWin32Call("wglMakeCurrent", "Renderer::RenderingContext::MakeCurrent", __LINE__, kSourceFile);
    const bool bound = SDL_GL_MakeCurrent(window->GetSDLWindow(), static_cast<SDL_GLContext>(context)) == 0;
    CheckSDLCall(!bound);
    if (!bound)
        return false;
    // Entry points are looked up while the context is current, and the list is emptied first so
    // nothing from an earlier binding remains.
    LoadExtensionProcs();
    extensions.Clear();
    extensions.Fill();
    return true;
}
} // namespace Renderer
