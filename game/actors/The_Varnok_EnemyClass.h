#pragma once

#include <cstdint>
#include <vector>

#include "framework/drawn/Zemira_Sprite.h"

// An enemy of the play level: chases the player, leaves a trail, hurts on contact and dies when shot.
//
// Only copies named "enemy" act; the level's template "enemy0" waits idle for the spawns to copy it.
// Each frame of contact with the player narrows the camera's view, shakes it harder and arms the
// red glow; a bullet's touch kills the enemy and takes it off the count of living enemies.
class EnemyClass : public Zemira::Sprite
{
public:
    // The class registry's object, without animations.
    EnemyClass() = default;
    // The level builders' object over its animations.
    explicit EnemyClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
    // A copy of the sprite part only.
    EnemyClass(const EnemyClass& source);
    ~EnemyClass() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "EnemyClass"; }
    uint32_t GetSize() const override { return sizeof(EnemyClass); }
    // The trail clock starts now.
    void OnStart() override;
    // A loaded enemy does not start: its trail clock starts at the load.
    void Load(Core::File& file) override;
    void Update(float dt) override;
    // Leaves an after-image where the enemy stands, at most every 200 ms.
    void DropTrail();

    static constexpr float kChaseSpeed = 2.0f;
    static constexpr uint32_t kTrailIntervalMilliseconds = 200;
    // What one frame of contact does to the camera.
    static constexpr float kHitNarrowing = 0.035f;
    static constexpr float kHitShake = 0.0075f;

    // The millisecond clock when the last trail piece was dropped.
    uint32_t lastTrailTime = 0;
};
