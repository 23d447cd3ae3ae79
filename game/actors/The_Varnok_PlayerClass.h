#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "framework/drawn/Zemira_Sprite.h"

// The player's character on the play level: turns toward the mouse, walks with W, A, S and D, fires
// and drags its shadow.
//
// The character takes no input while the game is paused, fires only from the second conversation
// on and while the rooms allow it, at most once a second, and walks by short pushes of `speed` on
// its rigid body; its only damping is the division of its velocity by 1.41 every frame.
class PlayerClass : public Zemira::Sprite
{
public:
    // The class registry's object, without animations.
    PlayerClass() = default;
    // The level builders' object over its animations.
    explicit PlayerClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
    // A copy of the sprite part only; OnStart sets the rest.
    PlayerClass(const PlayerClass& source);
    ~PlayerClass() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "PlayerClass"; }
    uint32_t GetSize() const override { return sizeof(PlayerClass); }
    // At the origin, with a fresh shadow and the full push.
    void OnStart() override;
    // A loaded player does not start: it takes the values its start gives
    // (the push of the play level's last act is the level's to give back),
    // and at its first update the shadow it had, which its layer holds.
    void Load(Core::File& file) override;
    // Input (unless paused) and damping; the shadow follows, paused or not.
    void Update(float dt) override;
    // Aim, walk and fire from the mouse and the keyboard.
    void HandleInput();

    // The push until the last act.
    static constexpr float kStartSpeed = 100.0f;
    // The push of one frame's key press lives 1/85 s, a single physics step.
    static constexpr float kPushSeconds = 0.011764706f;
    // The least time between two shots, exclusive.
    static constexpr uint32_t kFireIntervalMilliseconds = 1000;
    // The shadow sits this far below the character.
    static constexpr float kShadowDrop = 12.0f;
    static constexpr float kDamping = 1.41f;

    // The millisecond clock at the last shot.
    uint32_t lastShotTime = 0;
    // The player's own copy of the level's "shadow", named "playerShadow"; layer 1 takes it at the
    // first update. Counted, so a copy that never reached a layer is freed with the player.
    Core::Pointer<Zemira::Sprite> shadow;
    // The push; the play level lowers it for the last act.
    float speed = 0.0f;
    // The last horizontal and vertical pushes: speed truncated toward zero, negative for A and S.
    int32_t forceX = 0;
    int32_t forceY = 0;

private:
    void Push(int32_t x, int32_t y);
    // A copy of the level's "shadow", named "playerShadow"; none without it.
    void CopyShadow();
    void FollowWithShadow();

    // Loaded: the shadow is looked up at the first update, once the level
    // the player was loaded into runs.
    bool shadowLookupPending = false;
};
