#pragma once

#include <cstdint>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "render/scene/Engine_Viewport.h"

namespace Zemira
{
class Camera;

// The part of the framework's viewport that levels need now: a named
// rectangle of the window that the level renders once per frame, and the
// camera it looks through. The drawn-objects issue makes Render draw the
// scene graph through the camera and adds the rest of the class.
class Viewport : public Core::Object
{
public:
    // A negative width or height becomes 0.
    Viewport(int32_t x, int32_t y, int32_t width, int32_t height);

    const char* GetClassName() const override { return "Zemira::Viewport"; }
    uint32_t GetSize() const override { return sizeof(Viewport); }

    void SetName(const Core::String& value) { name = value; }
    const Core::String& GetName() const { return name; }
    void SetCamera(Camera* value) { camera = value; }
    Camera* GetCamera() const { return camera; }
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    const Core::Pointer<Engine::Viewport>& GetEngineViewport() const { return viewport; }

    // Draws nothing without a camera.
    void Render(float dt);

private:
    Core::Pointer<Engine::Viewport> viewport;
    Core::String name;
    Camera* camera = nullptr;
};
} // namespace Zemira
