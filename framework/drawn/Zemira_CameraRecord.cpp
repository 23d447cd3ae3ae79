// A camera's part of a save game, and the active camera's.
#include "foundation/core/Core_File.h"
#include "framework/drawn/Zemira_Camera.h"

namespace Zemira
{
void Camera::Save(Core::File& file)
{
    GameObject::Save(file);
    // Load reads in this same order: the game object's part, the flag, then the angle.
    file.WriteBool(cameraDetached);
    file.WriteFloat(fieldOfView);
}

void Camera::Load(Core::File& file)
{
    GameObject::Load(file);
    const bool storedDetached = file.ReadBool();
    const float storedFieldOfView = file.ReadFloat();
    // Both values wait in locals until the reads are known to have worked, so a failed file leaves
    // the flag and the field of view as they were.
    if (file.HasFailed())
        return;
    cameraDetached = storedDetached;
    // Goes through the setter so that the node gets the loaded angle too.
    SetFOV(storedFieldOfView);
}

void Camera::SaveActiveListener(Core::File& file)
{
    file.WriteObject(GetActiveListener());
}

Camera* Camera::ReadActiveListener(Core::File& file)
{
    return file.ReadObjectAs<Camera>();
}

void Camera::LoadActiveListener(Core::File& file)
{
    Camera* camera = ReadActiveListener(file);
    // A null that was read properly leaves no camera active; a failed read keeps the current one.
    if (!file.HasFailed())
        SetActiveListener(camera);
}
} // namespace Zemira
