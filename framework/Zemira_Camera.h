#pragma once

#include "framework/Zemira_GameObject.h"

namespace Zemira
{
// The part of the framework's camera that levels need now: the process-wide
// active camera, which is the sound listener the level places every frame.
// The drawn-objects issue gives the camera its scene node, field of view,
// copies, persistence and free-fly steps.
class Camera : public GameObject
{
public:
    // Becomes the active camera when there is none.
    explicit Camera(float fieldOfView = 45.0f);
    // Leaves the active camera alone: a copy is never made active.
    Camera(const Camera& source);
    ~Camera() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "Zemira::Camera"; }
    uint32_t GetSize() const override { return sizeof(Camera); }
    // Once: an active camera stops being the active one.
    void Detach() override;

    float GetFOV() const { return fieldOfView; }
    void MakeActiveListener();
    bool IsActiveListener() const;
    static Camera* GetActiveListener();

private:
    void LeaveActive();

    float fieldOfView;
    bool cameraDetached = false;
};
} // namespace Zemira
