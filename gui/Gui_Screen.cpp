/*
 * Reads and moves the mouse and reports the display size by asking the mouse and renderer
 * singletons again on each call. No state is kept here, so a changed display size shows at the
 * next call.
 */
#include "gui/Gui_Screen.h"

#include "foundation/core/Core_NumberConversion.h"
#include "foundation/input/Input_Mouse.h"
#include "render/renderer/Renderer_IRenderer.h"

namespace GUI
{
Math::Point2D GetMousePosition()
{
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    return mouse ? mouse->GetPosition() : Math::Point2D();
}

void SetMousePosition(const Math::Point2D& position)
{
    // Truncation drops fractions toward zero: (10.9, -0.5) becomes (10, 0). Without a mouse the
    // call does nothing.
    if (Input::Mouse* mouse = Input::Mouse::GetInstance())
        mouse->SetPosition(Core::ToInt32(position.x), Core::ToInt32(position.y));
}

int32_t GetScreenWidth()
{
    Core::Pointer<Renderer::IRenderer> renderer = Renderer::IRenderer::GetInstance();
    return renderer ? renderer->GetDisplaySettings().width : 0;
}

int32_t GetScreenHeight()
{
    Core::Pointer<Renderer::IRenderer> renderer = Renderer::IRenderer::GetInstance();
    return renderer ? renderer->GetDisplaySettings().height : 0;
}

NRectangle GetScreenRectangle()
{
    return NRectangle(0.0f, 0.0f, static_cast<float>(GetScreenWidth()),
                      static_cast<float>(GetScreenHeight()));
}
} // namespace GUI
