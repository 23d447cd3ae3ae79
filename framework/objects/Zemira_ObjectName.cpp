#include "framework/objects/Zemira_ObjectName.h"

#include "framework/loop/Zemira_Layer.h"
#include "framework/objects/Zemira_GameObject.h"

namespace Zemira
{
void ObjectName::Change(GameObject& owner, const Core::String& newName)
{
    if (newName == value)
        return;
    if (Layer* layer = owner.GetLayer())
        layer->RenameGameObject(&owner, value, newName);
    value = newName;
}
} // namespace Zemira
