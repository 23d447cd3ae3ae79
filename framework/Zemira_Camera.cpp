/*
 * Tracks which camera is the process-wide listener through one unowned pointer. The first camera
 * built while none is active claims it, MakeActiveListener takes it over, and detaching or
 * destroying the holder clears it without promoting another camera.
 */
#include "framework/Zemira_Camera.h"

namespace Zemira
{
namespace
{
Camera* activeListener = nullptr;
}

Camera::Camera(float fov) : fieldOfView(fov)
{
    if (!activeListener)
        activeListener = this;
}

Camera::Camera(const Camera& source)
    : GameObject(source), fieldOfView(source.fieldOfView), cameraDetached(source.cameraDetached)
{
}

Camera::~Camera()
{
    // Needed here because ~GameObject calls only its own Detach; the override is out of reach by
    // then.
    LeaveActive();
}

Core::Object* Camera::Clone() const
{
    return new (__FILE__, __LINE__) Camera(*this);
}

void Camera::LeaveActive()
{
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
} // namespace Zemira
