#pragma once

#include <cstdint>
#include <vector>

#include "framework/drawn/Zemira_Sprite.h"

// A sprite that fades in while `shown` is set and out while it is clear, by
// 0.1 of opacity per update (a full fade takes ten updates), whatever level
// it is in: the intro's splashes and overlay, the tutorial's pages. Its
// level sets the flag.
class IntroFade : public Zemira::Sprite
{
public:
    // The class registry's object, without animations.
    IntroFade() = default;
    // The level builders' object over its animations.
    explicit IntroFade(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
    // A copy of the sprite part only.
    IntroFade(const IntroFade& source);
    ~IntroFade() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "IntroFade"; }
    uint32_t GetSize() const override { return sizeof(IntroFade); }
    // Starts fading out.
    void OnStart() override;
    void Update(float dt) override;

    // Fade in while set, out while clear.
    uint8_t shown = 0;
};
