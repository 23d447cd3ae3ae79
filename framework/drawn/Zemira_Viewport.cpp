/*
 * Keeps the rectangle and clear colour in an engine viewport, with the name, camera and background
 * path beside it, and draws the current scene graph through the camera into that rectangle. The
 * constructor and the size setters cut negative sizes to 0, while positions may be negative.
 * RestoreSettings puts a copy taken by GetSettings back through the same setters.
 */
#include "framework/drawn/Zemira_Viewport.h"

#include <algorithm>

#include "framework/drawn/Zemira_Camera.h"
#include "framework/objects/Zemira_EngineAccess.h"
#include "render/scene/Engine_SceneGraph.h"

namespace Zemira
{
Viewport::Viewport(int32_t x, int32_t y, int32_t width, int32_t height)
    : viewport(new (__FILE__, __LINE__) Engine::Viewport(x, y, std::max(width, 0), std::max(height, 0), 0))
{
}

// Defined here, where Camera is a complete type: the header only declares it, and destruction
// gives up the counted camera reference.
Viewport::~Viewport() = default;

void Viewport::SetCamera(Camera* value)
{
    camera = value;
}

void Viewport::Set(int32_t x, int32_t y, int32_t width, int32_t height)
{
    SetPosition(x, y);
    SetWidth(width);
    SetHeight(height);
}

void Viewport::SetPosition(int32_t x, int32_t y)
{
    viewport->x = x;
    viewport->y = y;
}

void Viewport::SetWidth(int32_t width)
{
    viewport->width = std::max(width, 0);
}

void Viewport::SetHeight(int32_t height)
{
    viewport->height = std::max(height, 0);
}

int32_t Viewport::GetWidth() const
{
    return viewport->width;
}

int32_t Viewport::GetHeight() const
{
    return viewport->height;
}

Math::Point2D Viewport::GetPosition() const
{
    return Math::Point2D(static_cast<float>(viewport->x), static_cast<float>(viewport->y));
}

void Viewport::SetClearColor(const Math::Vector4D& color)
{
    viewport->SetClearColor(color);
}

const Math::Vector4D& Viewport::GetClearColor() const
{
    return viewport->GetClearColor();
}

void Viewport::SetBackground(const Core::String& path)
{
    background = path;
    viewport->SetBackground(path);
}

Viewport::Settings Viewport::GetSettings() const
{
    // Filled by position, in the order of the fields of Settings: two integers swapped here would
    // still compile and mix up the rectangle.
    return {name,        background,      camera,           viewport->x,
            viewport->y, viewport->width, viewport->height, GetClearColor()};
}

void Viewport::RestoreSettings(const Settings& settings)
{
    name = settings.name;
    camera = settings.camera;
    Set(settings.x, settings.y, settings.width, settings.height);
    SetClearColor(settings.clearColor);
    if (background != settings.background)
        SetBackground(settings.background);
}

void Viewport::Render(float)
{
    Engine::SceneGraph* scene = CurrentSceneGraph();
    // The scene graph is null while no game exists.
    if (!camera || !scene)
        return;
    scene->RenderView(camera->GetNode(), viewport);
}
} // namespace Zemira
