#pragma once

#include <cstdint>

#include "foundation/core/Core_Pointer.h"
#include "foundation/math/Math_Frustum.h"
#include "framework/objects/Zemira_GameObject.h"
#include "render/scene/Engine_Camera.h"

namespace Input
{
class Keyboard;
}

namespace Zemira
{
// The game object a viewport looks through: a perspective camera node (near
// plane 0.1, far plane 10000) under the object's scene group, so the view
// follows the object's position, z-order, rotation and scale.
//
// One camera at a time is the process-wide active camera, where the level
// puts the sound listener every frame: the first camera made while there is
// none, or the one last made active. A camera that detaches or dies while
// active leaves the place empty until the next camera is made or made
// active.
class Camera : public GameObject
{
public:
    static constexpr float kNearPlane = 0.1f;
    static constexpr float kFarPlane = 10000.0f;

    // Becomes the active camera when there is none.
    explicit Camera(float fieldOfView = 45.0f);
    // A clone of the node and the field of view; a copy is never made active.
    Camera(const Camera& source);
    // Does what Detach does when the camera has not detached.
    ~Camera() override;

    void PushToLua(lua_State* state) override;
    Core::Object* Clone() const override;
    // The detached flag and the field of view follow the game object's part.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zemira::Camera"; }
    uint32_t GetSize() const override { return sizeof(Camera); }
    // Once: an active camera stops being the active one.
    void Detach() override;

    void SetFOV(float degrees);
    float GetFOV() const { return fieldOfView; }
    const Core::Pointer<Engine::Camera>& GetNode() const { return node; }
    // The node's frustum for a viewport of that size, from the world matrix
    // of the last scene update.
    void ComputeFrustum(Math::Frustum& out, int32_t width, int32_t height) const;

    void MakeActiveListener();
    bool IsActiveListener() const;
    static Camera* GetActiveListener();
    // Null leaves no camera active.
    static void SetActiveListener(Camera* camera);
    // The active camera in a save game: an object reference, null for none.
    // Loading makes the camera read the active one; a save game reads it
    // with ReadActiveListener and makes it active once its level runs.
    static void SaveActiveListener(Core::File& file);
    static void LoadActiveListener(Core::File& file);
    static Camera* ReadActiveListener(Core::File& file);

    // One free-fly step from the keyboard: 4 units of movement or 4 degrees
    // of turn per held key and call, on a position and orientation shared by
    // every camera of the process. Moves show at once, turns at the next
    // step; R puts both back, after the other keys.
    void UpdateFromKeyboard();
    void UpdateFromKeyboard(Input::Keyboard& keyboard);
    // Puts the shared free-fly position and orientation back to their start.
    static void ResetFreeFly();

private:
    void LeaveActive();

    Core::Pointer<Engine::Camera> node;
    float fieldOfView;
    bool cameraDetached = false;
};
} // namespace Zemira
