#pragma once

#include <cstdint>

#include "foundation/core/Core_Object.h"
#include "render/renderer/Renderer_OpenGLExtensions.h"

namespace PAL
{
class Window;
}

namespace Renderer
{

// An OpenGL context on a window. Deleting it unbinds it first and empties
// the extension entry-point table that was loaded for it.
class RenderingContext : public Core::Object
{
public:
    explicit RenderingContext(PAL::Window* window);
    ~RenderingContext() override;

    const char* GetClassName() const override { return "RenderingContext"; }
    uint32_t GetSize() const override { return sizeof(RenderingContext); }

    // Binds the context to its window (first moving it to newWindow when
    // given), loads the entry points and refills the binding's extension
    // list. False when there is no context or it cannot be bound.
    bool MakeCurrent(PAL::Window* newWindow);

    bool IsValid() const { return context != nullptr; }
    void* GetHandle() const { return context; }
    PAL::Window* GetWindow() const { return window; }
    int32_t GetPixelFormat() const { return pixelFormat; }
    const OpenGLExtensions& GetExtensions() const { return extensions; }

private:
    OpenGLExtensions extensions;
    PAL::Window* window;
    void* context = nullptr;
    int32_t pixelFormat = 0;
};
} // namespace Renderer
