#include "framework/objects/Zemira_ObjectName.h"

#include "framework/loop/Zemira_Layer.h"
#include "framework/objects/Zemira_GameObject.h"

namespace Zemira
{
void ObjectName::Change(GameObject& owner, const Core::String& newName)
{
    if (newName == value)
        return;
    // The layer that files the owner, which is the owner's layer unless the
    // owner's removal is queued (then it is filed nowhere and stays so).
    if (Layer* layer = filing.layer)
        layer->RenameGameObject(&owner, value, newName);
    value = newName;
}
} // namespace Zemira
