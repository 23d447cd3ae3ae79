#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "render/renderer/Renderer_DisplayMode.h"
#include "render/renderer/Renderer_DisplayModes.h"

namespace Renderer
{
// The process's view of the display: its modes, the choice of a pixel
// format and switching into and out of a full-screen mode. It lives while an
// AdapterHolder does; the stored instance holds no reference of its own and
// is cleared when the adapter dies.
class Adapter : public Core::Object
{
public:
    static Core::Pointer<Adapter> Create();
    static Core::Pointer<Adapter> GetInstance();

    ~Adapter() override;
    const char* GetClassName() const override { return "Adapter"; }
    uint32_t GetSize() const override { return sizeof(Adapter); }

    // Sets the OpenGL attributes of the request for the next context; the
    // format cannot be listed on this platform, so the result is 1 when the
    // attributes were taken and 0 when not.
    int32_t ChoosePixelFormat(const PixelFormatDescription& request);

    void SetRequestedDisplayMode(const DisplayMode& mode) { requestedMode = mode; }
    const DisplayMode& GetRequestedDisplayMode() const { return requestedMode; }
    // Whether the display can take the best listed mode for the requested one.
    bool IsDisplayModeAvailable();
    // On: switches to the best mode for the requested one (once, until
    // switched back). Off: back to the desktop mode when this adapter changed it.
    void SetFullscreen(bool on);
    bool IsDisplayModeChanged() const { return displayModeChanged; }

    DisplayModes& GetDisplayModes() { return displayModes; }
    bool IsSwapControlAvailable() const { return swapControlAvailable; }
    bool IsMultisampleAvailable() const { return multisampleAvailable; }
    const std::vector<std::string>& GetWGLExtensions() const { return wglExtensions; }
    const std::vector<PixelFormatDescription>& GetPixelFormats() const { return pixelFormats; }

private:
    Adapter();

    bool swapControlAvailable = false;
    bool displayModeChanged = false;
    bool multisampleAvailable = false;
    DisplayModes displayModes;
    DisplayMode requestedMode{100, 100, 16, 60};
    // Pixel formats cannot be listed through SDL: both lists stay empty.
    std::vector<PixelFormatDescription> pixelFormats;
    std::vector<int32_t> sampleCounts;
    std::vector<std::string> wglExtensions;
};

// One counted reference to the adapter; the first holder creates it and the
// adapter dies with the last holder's reference.
class AdapterHolder
{
public:
    AdapterHolder();
    ~AdapterHolder();
    AdapterHolder(const AdapterHolder&) = delete;
    AdapterHolder& operator=(const AdapterHolder&) = delete;

    Adapter* Get() const { return adapter.Get(); }
    static int32_t GetHolderCount();

private:
    Core::Pointer<Adapter> adapter;
};
} // namespace Renderer
