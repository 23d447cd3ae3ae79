#pragma once

#include <vector>

#include "framework/Zemira_Sprite.h"

// A spawn point: releases two enemies and a cage the first time the player touches it.
class EnemySpawnClass : public Zemira::Sprite
{
public:
    // The class registry's object, without animations.
    EnemySpawnClass() = default;
    // The level builders' object over its animations.
    explicit EnemySpawnClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
    // A copy of the sprite part only.
    EnemySpawnClass(const EnemySpawnClass& source);
    ~EnemySpawnClass() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "EnemySpawnClass"; }
    uint32_t GetSize() const override { return sizeof(EnemySpawnClass); }
    void Update(float dt) override;
};
