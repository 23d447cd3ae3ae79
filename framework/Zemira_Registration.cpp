#include "framework/Zemira_Registration.h"

#include "foundation/core/Core_ClassRegistry.h"
#include "framework/Zemira_GameObject.h"
#include "framework/Zemira_Layer.h"
#include "framework/Zemira_Level.h"

namespace Zemira
{
namespace
{
template <class T> Core::Object* Create()
{
    return new (__FILE__, __LINE__) T();
}
} // namespace

void RegisterClasses()
{
    Core::ClassRegistry::Register("Zemira::GameObject", &Create<GameObject>);
    Core::ClassRegistry::Register("Zemira::Level", &Create<Level>);
    Core::ClassRegistry::Register("Zemira::Layer", &Create<Layer>);
}
} // namespace Zemira
