#pragma once

#include <cstdint>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector4D.h"
#include "render/scene/Engine_Viewport.h"

namespace Zemira
{
class Camera;

// A named rectangle of the window into which the level renders its scene
// through one camera, with a clear colour and an optional background image.
// Width and height are never negative: every setter turns a negative size
// into 0. The viewport holds its camera by a counted reference: a script can
// give it any camera, also one that no layer keeps.
class Viewport : public Core::Object
{
public:
    Viewport(int32_t x, int32_t y, int32_t width, int32_t height);
    ~Viewport() override;

    void PushToLua(lua_State* state) override { PushToScriptAs(state, "Viewport"); }
    // Name, camera, rectangle, clear colour, then the current level's name
    // and the background's file name, under which a load finds the image
    // again in the game's folder of viewport backgrounds.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    const char* GetClassName() const override { return "Zemira::Viewport"; }
    uint32_t GetSize() const override { return sizeof(Viewport); }

    void SetName(const Core::String& value) { name = value; }
    const Core::String& GetName() const { return name; }
    void SetCamera(Camera* value);
    Camera* GetCamera() const { return camera.Get(); }

    void Set(int32_t x, int32_t y, int32_t width, int32_t height);
    void SetPosition(int32_t x, int32_t y);
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    Math::Point2D GetPosition() const;
    void SetClearColor(const Math::Vector4D& color);
    const Math::Vector4D& GetClearColor() const;
    // Loads the image through the texture cache and keeps the path as given.
    void SetBackground(const Core::String& path);
    const Core::String& GetBackground() const { return background; }
    const Core::Pointer<Engine::Viewport>& GetEngineViewport() const { return viewport; }

    // The game's scene graph drawn through the camera into the rectangle;
    // nothing without a camera.
    void Render(float dt);

    // Everything the words can change, to put back as it was.
    struct Settings
    {
        Core::String name;
        Core::String background;
        Core::Pointer<Camera> camera;
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        Math::Vector4D clearColor;
    };
    Settings GetSettings() const;
    // The background is loaded again only when it changed.
    void RestoreSettings(const Settings& settings);

private:
    Core::Pointer<Engine::Viewport> viewport;
    Core::String name;
    Core::String background;
    Core::Pointer<Camera> camera;
};
} // namespace Zemira
