/*
 * Keeps one display adapter reachable through a file-level pointer and lets counted holders create
 * and release it. Construction reads the mode list from the display backend, so another backend or
 * the diagnostics switch has to be set before the first holder exists. Full-screen requests are
 * matched against that list, then tested and set through the same backend.
 */
#include "render/renderer/Renderer_AdapterInformation.h"

#include <SDL.h>
#include <algorithm>

#include "render/renderer/Renderer_Diagnostics.h"
#include "render/renderer/Renderer_DisplayBackend.h"

namespace Renderer
{
namespace
{
Adapter* adapterInstance = nullptr;
int32_t holderCount = 0;

bool Listed(const std::vector<std::string>& names, const char* name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

Core::Pointer<Adapter> Adapter::Create()
{
    Core::Pointer<Adapter> adapter = new (__FILE__, __LINE__) Adapter();
    adapterInstance = adapter.Get();
    return adapter;
}

Core::Pointer<Adapter> Adapter::GetInstance()
{
    return adapterInstance;
}

Adapter::Adapter() : displayModes(DisplayModes::FromSystem())
{
    WriteDiagnosticsFile("DisplayModes.txt", displayModes.Describe());
    // The platform's GL binding offers no swap-control or multisample
    // extension names before a context exists; the renderer finds out itself.
    swapControlAvailable = Listed(wglExtensions, "WGL_EXT_swap_control");
    multisampleAvailable = Listed(wglExtensions, "WGL_ARB_multisample");
}

Adapter::~Adapter()
{
    // A second Create replaces the stored pointer, so an older adapter that dies later must not
    // clear the newer one.
    if (adapterInstance == this)
        adapterInstance = nullptr;
}

int32_t Adapter::ChoosePixelFormat(const PixelFormatDescription& request)
{
    // &= does not short-circuit, so the later attributes are still set after one fails. Colour
    // channels of 0 bits are skipped and keep SDL's current value; depth and stencil are sent even
    // at 0.
    bool taken = SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1) == 0;
    taken &= SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request.depthBits) == 0;
    taken &= SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request.stencilBits) == 0;
    if (request.redBits > 0)
        taken &= SDL_GL_SetAttribute(SDL_GL_RED_SIZE, request.redBits) == 0;
    if (request.greenBits > 0)
        taken &= SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, request.greenBits) == 0;
    if (request.blueBits > 0)
        taken &= SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, request.blueBits) == 0;
    if (request.alphaBits > 0)
        taken &= SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, request.alphaBits) == 0;
    taken &= SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, request.sampleBuffers ? 1 : 0) == 0;
    taken &= SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, request.sampleBuffers ? request.samples : 0) == 0;
    return taken ? 1 : 0;
}

bool Adapter::IsDisplayModeAvailable()
{
    // With nothing listed, FindBestMode hands back the request itself, which must not be tested as
    // a listed mode.
    if (displayModes.IsEmpty())
        return false;
    return GetDisplayBackend().TestMode(displayModes.FindBestMode(requestedMode));
}

void Adapter::SetFullscreen(bool on)
{
    DisplayBackend& backend = GetDisplayBackend();
    if (on)
    {
        // A mode requested while switched takes effect only after going off and on again.
        if (displayModeChanged || displayModes.IsEmpty())
            return;
        const DisplayMode best = displayModes.FindBestMode(requestedMode);
        if (backend.TestMode(best) && backend.SetMode(best))
            displayModeChanged = true;
    }
    else if (displayModeChanged && backend.RestoreMode())
    {
        // After a failed restore the flag stays set, so a later off tries again.
        displayModeChanged = false;
    }
}

AdapterHolder::AdapterHolder()
{
    // The count is read before it goes up: 0 creates the adapter, 1 or more shares the stored one.
    adapter = holderCount++ == 0 ? Adapter::Create() : Adapter::GetInstance();
}

AdapterHolder::~AdapterHolder()
{
    --holderCount;
    adapter = nullptr;
}

int32_t AdapterHolder::GetHolderCount()
{
    return holderCount;
}
} // namespace Renderer
