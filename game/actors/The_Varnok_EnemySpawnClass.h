#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/Math_Point2D.h"
#include "framework/drawn/Zemira_Sprite.h"

// A spawn point: releases two enemies and a cage the first time the player touches it.
//
// The enemies appear at the spawn's first two collision hot spots, the cage ("enclosedRoom", frame 8
// of the room template) over the spawn; the spawn then goes. Spawns left when the last act begins
// go without releasing anything.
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
    void OnStart() override;
    void Update(float dt) override;

    static constexpr int32_t kEnemiesReleased = 2;
    static constexpr uint32_t kCageFrame = 8;

    // The spawn has released its enemies (it finishes the frame in which it asked to go).
    uint8_t triggered = 0;

private:
    // Where the enemy number i appears: the world position of the current frame's hot spot i, the
    // origin when the frame has fewer; none when the spawn has no collision object.
    bool GetReleasePoint(int32_t i, Math::Point2D& point) const;
};
