#pragma once

#include <cstdint>
#include <vector>

#include "framework/drawn/Zemira_Sprite.h"

// A room of the play level, or a ceiling over one: lights up as the player
// comes near and dims as the player leaves.
//
// Names decide the rest. The grid's rooms ("room") also hide the player and
// the shot, and forbid shooting, while they cross the room's wall band; a
// shot at a room's centre turns it to frame 4, and once no enemy is alive
// it spins away to nothing, spins back with another frame and returns dark.
// The grid's rooms and the spawns' cages ("enclosedRoom") go when the last
// stage of the story begins.
class RoomClass : public Zemira::Sprite
{
public:
    // Lighting: the player within this distance brightens the room.
    static constexpr float kLitDistance = 288.0f;
    static constexpr float kLightStep = 0.01f;
    static constexpr float kDarkest = 0.15f;
    // The wall band: from kInsideDistance (included) to kZoneDistance.
    static constexpr float kInsideDistance = 77.0f;
    static constexpr float kZoneDistance = 128.0f;
    // A shot this close to the centre hits it.
    static constexpr float kHitDistance = 12.0f;
    static constexpr uint32_t kHitFrame = 4;
    // Shrinking and growing, per update.
    static constexpr float kScaleStep = 0.1f;
    static constexpr float kSpinDegrees = 36.0f;
    static constexpr float kSmallest = 0.1f;

    // The class registry's object, without animations.
    RoomClass() = default;
    // The level builders' object over its animations.
    explicit RoomClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
    // A copy of the sprite part only; OnStart sets the rest.
    RoomClass(const RoomClass& source);
    ~RoomClass() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "RoomClass"; }
    uint32_t GetSize() const override { return sizeof(RoomClass); }
    void OnStart() override;
    // A loaded room does not start: it takes the values its start gives,
    // and a room the save caught smaller than full size (hit by a shot)
    // goes on shrinking, or from its smallest grows back.
    void Load(Core::File& file) override;
    void Update(float dt) override;

    // A shot at the centre starts the cycle.
    void CheckBulletHit();
    // The player and the shot in the wall band are hidden, and shooting is
    // allowed only inside the room.
    void CheckPlayerZone();
    void Shrink();
    void Grow();

    // The frame a room returns with after a hit, from the frame it had
    // before. Frames 3 to 5 (a second hit before the room grew back leaves
    // 4) are treated like 8 and above.
    static uint32_t ChooseNextFrame(int32_t recordedFrame);

    // A shot hit the centre: the room shrinks while no enemy is alive.
    uint8_t shrinking = 0;
    // Shrunk: the room grows back while no enemy is alive.
    uint8_t shrunk = 0;
    // The frame before the last hit (or at the start).
    int32_t recordedFrame = 0;

private:
    // Brightens (near) or dims (far) the colour by one step.
    void UpdateLighting(const Zemira::GameObject& player);
};
