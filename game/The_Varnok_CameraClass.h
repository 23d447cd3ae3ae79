#pragma once

#include "framework/Zemira_Camera.h"

// The play level's camera: follows the player, narrows the view as fear grows, shakes and drives the
// heart beat.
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
    void Update(float dt) override;

    // The view widens back toward its full width.
    uint8_t recovering = 0;
    // Half-width of the camera's random jitter.
    float shakeAmount = 0.0f;
};
