/*
 * Gives a game object a perspective camera node and keeps one process-wide pointer to the active
 * camera. The constructors hang the node under the object's scene group, and the frustum is later
 * computed from that node. Construction fills the pointer only when it is empty, while detaching
 * and destruction clear it if it names this camera.
 */
#include "framework/drawn/Zemira_Camera.h"

namespace Zemira
{
namespace
{
Camera* activeListener = nullptr;
}

Camera::Camera(float fov)
    : node(new (__FILE__, __LINE__) Engine::Camera(fov, kNearPlane, kFarPlane)), fieldOfView(fov)
{
    GetSceneNode()->AddChild(node);
    if (!activeListener)
        activeListener = this;
}

Camera::Camera(const Camera& source)
    : GameObject(source), node(static_cast<Engine::Camera*>(source.node->Clone())),
      fieldOfView(source.fieldOfView), cameraDetached(source.cameraDetached)
{
    GetSceneNode()->AddChild(node);
    // Unlike the sprite's copy, the cloned flag is not asked for.
    if (IsScriptEnabled() && GetScript())
        CallOnCloneHook(source);
}

void Camera::PushToLua(lua_State* state)
{
    PushToScriptAs(state, "Camera");
}

Camera::~Camera()
{
    LeaveActive();
    // A camera made active after it detached must not stay behind either.
    if (activeListener == this)
        activeListener = nullptr;
}

Core::Object* Camera::Clone() const
{
    return new (__FILE__, __LINE__) Camera(*this);
}

void Camera::LeaveActive()
{
    // The flag limits this to one run, so a camera that detached and was then made active again is
    // not cleared here; the destructor makes its own check for that.
    if (cameraDetached)
        return;
    if (activeListener == this)
        activeListener = nullptr;
    cameraDetached = true;
}

void Camera::Detach()
{
    LeaveActive();
    GameObject::Detach();
}

void Camera::SetFOV(float degrees)
{
    // Both copies change together: GetFOV and Save use the field, the frustum comes from the node.
    fieldOfView = degrees;
    node->SetFOV(degrees);
}

void Camera::ComputeFrustum(Math::Frustum& out, int32_t width, int32_t height) const
{
    node->ComputeFrustum(out, width, height);
}

void Camera::MakeActiveListener()
{
    activeListener = this;
}

bool Camera::IsActiveListener() const
{
    return activeListener == this;
}

Camera* Camera::GetActiveListener()
{
    return activeListener;
}

void Camera::SetActiveListener(Camera* camera)
{
    activeListener = camera;
}
} // namespace Zemira
