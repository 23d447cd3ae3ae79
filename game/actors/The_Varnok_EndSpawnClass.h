#pragma once

#include <cstdint>
#include <vector>

#include "framework/drawn/Zemira_Sprite.h"

// A spawn point of the final act: releases four enemies at once.
//
// Only copies named "endTrigger1" act, in their first update of the last act: four enemies within
// 50 units of the spawn on each axis, then the spawn goes.
class EndSpawnClass : public Zemira::Sprite
{
public:
    // The class registry's object, without animations.
    EndSpawnClass() = default;
    // The level builders' object over its animations.
    explicit EndSpawnClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
    // A copy of the sprite part only.
    EndSpawnClass(const EndSpawnClass& source);
    ~EndSpawnClass() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "EndSpawnClass"; }
    uint32_t GetSize() const override { return sizeof(EndSpawnClass); }
    void Update(float dt) override;

    static constexpr int32_t kEnemiesReleased = 4;
    static constexpr int32_t kScatter = 50;
};
