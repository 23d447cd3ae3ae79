#pragma once

#include <cstdint>
#include <vector>

#include "framework/drawn/Zemira_Sprite.h"

// A shot: flies toward the mouse with a particle trail and hits rooms and enemies.
//
// The level's idle template "bullet0" makes every shot: Fire copies it and the particle template
// "bulletrail" into a bullet "bullet" carrying its trail "btrail", both living half a second. The
// player fires at most once a second, so one bullet and one trail exist at a time, and the lookups
// by those names find them.
class BulletClass : public Zemira::Sprite
{
public:
    // The class registry's object, without animations.
    BulletClass() = default;
    // The level builders' object over its animations.
    explicit BulletClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
    // A copy of the sprite part only.
    BulletClass(const BulletClass& source);
    ~BulletClass() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "BulletClass"; }
    uint32_t GetSize() const override { return sizeof(BulletClass); }
    // A shot touching a room, an enemy or a cage goes, with its trail.
    void Update(float dt) override;

    // One shot from the player's position toward the mouse; none without a player or a trail
    // template.
    void Fire();

    static constexpr float kShotSpeed = 10.0f;
    static constexpr float kShotSeconds = 0.5f;

    // The mouse in client pixels, y up, at the last shot.
    int32_t aimX = 0;
    int32_t aimY = 0;
};
