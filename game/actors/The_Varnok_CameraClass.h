#pragma once

#include <cstdint>

#include "framework/drawn/Zemira_Camera.h"

// The play level's camera: follows the player, narrows the view as fear grows, shakes and drives the
// heart beat.
//
// The field of view is the game's threat meter. From the second conversation on it narrows a
// little every frame (ten times as fast in the finale), enemy contact narrows it further and the
// act triggers let it widen back to 55 degrees; four heart beats, each looping in its band of the
// view, speed up as it narrows, the lowest band arms the red glow, and below 15 degrees the game is
// over. A random jitter that grows slowly with time shakes the view.
class CameraClass : public Zemira::Camera
{
public:
    // The class registry's camera, 45 degrees.
    CameraClass() = default;
    explicit CameraClass(float fieldOfView);
    // A copy of the camera part only.
    CameraClass(const CameraClass& source);
    ~CameraClass() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "CameraClass"; }
    uint32_t GetSize() const override { return sizeof(CameraClass); }
    // No shake yet.
    void OnStart() override;
    void Update(float dt) override;
    // One step of widening back toward the full view; done when it is reached.
    void RecoverView();

    static constexpr float kFullView = 55.0f;
    // Below this the game is over; at it the view stops narrowing.
    static constexpr float kLastView = 15.0f;
    static constexpr float kNarrowing = 0.005f;
    static constexpr float kFinaleNarrowing = 0.05f;
    static constexpr float kRecovery = 0.05f;
    static constexpr float kShakeGrowth = 0.00075f;
    static constexpr float kMostShake = 1.75f;

    // The act triggers ask for the view to widen again.
    uint8_t recovering = 0;
    // Half-width of the random jitter in world units.
    float shakeAmount = 0.0f;

private:
    void BeatHeart(float fieldOfView);
};
