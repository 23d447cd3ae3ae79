#include "render/renderer/Renderer_RenderingContext.h"

#include <SDL.h>

#include "render/renderer/Renderer_RenderWindow.h"

namespace Renderer
{
RenderingContext::RenderingContext(RenderWindow* window) : window(window)
{
    if (!window || !window->GetSDLWindow())
        return;
    // A compatibility context with the fixed-function pipeline: version 2.1
    // and no profile gives the newest compatibility context the driver has.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    context = SDL_GL_CreateContext(window->GetSDLWindow());
    pixelFormat = context ? 1 : 0;
}

RenderingContext::~RenderingContext()
{
    if (!context)
        return;
    if (SDL_GL_GetCurrentContext() == context)
    {
        SDL_GL_MakeCurrent(window ? window->GetSDLWindow() : nullptr, nullptr);
        ClearExtensionProcs();
    }
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

bool RenderingContext::MakeCurrent(RenderWindow* newWindow)
{
    if (!context)
        return false;
    if (newWindow && newWindow != window)
    {
        if (window)
            SDL_GL_MakeCurrent(window->GetSDLWindow(), nullptr);
        window = newWindow;
    }
    if (!window || SDL_GL_MakeCurrent(window->GetSDLWindow(), static_cast<SDL_GLContext>(context)) != 0)
        return false;
    LoadExtensionProcs();
    extensions.Clear();
    extensions.Fill();
    return true;
}
} // namespace Renderer
