/*
 * Moves the opacity one step per update towards 1 or 0, as the flag says, and holds it at that
 * end. The step starts from the current opacity, so a flag changed halfway turns the fade round
 * without a jump.
 */
#include "game/levels/The_Varnok_IntroFade.h"

namespace
{
constexpr float kStep = 0.1f;
} // namespace

IntroFade::IntroFade(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

IntroFade::IntroFade(const IntroFade& source) : Zemira::Sprite(source) {}

IntroFade::~IntroFade() = default;

Core::Object* IntroFade::Clone() const
{
    return new (__FILE__, __LINE__) IntroFade(*this);
}

void IntroFade::OnStart()
{
    shown = 0;
}

void IntroFade::Update(float)
{
    if (shown)
    {
        if (GetOpacity() < 1.0f)
            SetOpacity(GetOpacity() + kStep);
        // From 0.95 a step gives 1.05, which is brought back to 1.
        if (GetOpacity() >= 1.0f)
            SetOpacity(1.0f);
    }
    else
    {
        if (GetOpacity() > 0.0f)
            SetOpacity(GetOpacity() - kStep);
        if (GetOpacity() <= 0.0f)
            SetOpacity(0.0f);
    }
}
