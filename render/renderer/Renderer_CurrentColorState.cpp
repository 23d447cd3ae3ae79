#include "render/renderer/Renderer_CurrentColorState.h"

#include "render/renderer/Renderer_IRenderer.h"

namespace Renderer
{
CurrentColorState& CurrentColorState::operator=(const CurrentColorState& other)
{
    color = other.color;
    return *this;
}

Core::Object* CurrentColorState::Clone() const
{
    return new (__FILE__, __LINE__) CurrentColorState(*this);
}

void CurrentColorState::Apply(IRenderer& renderer) const
{
    renderer.SetCurrentColor(color);
}

void CurrentColorState::Capture(IRenderer& renderer)
{
    color = renderer.GetCurrentColor();
}

void CurrentColorState::Reset()
{
    *this = CurrentColorState();
}

namespace
{
bool SameColor(const Math::Vector4D& a, const Math::Vector4D& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
} // namespace

bool CurrentColorState::operator==(const CurrentColorState& other) const
{
    return SameColor(color, other.color);
}
} // namespace Renderer
