#pragma once

#include <vector>

#include "framework/Zemira_Sprite.h"

// A sprite that fades in and out on request: the intro's splashes and overlay, the tutorial's pages.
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
    void Update(float dt) override;
};
