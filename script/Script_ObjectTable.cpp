// "Object": the class every counted engine object is pushed as when it has
// no table of its own. It has no words; its userdata keep the object alive.
#include "foundation/core/Core_Object.h"
#include "script/Script_ClassTable.h"
#include "script/Script_TableLists.h"

namespace Script
{
namespace ObjectTableLocal
{
namespace
{
const ScriptClass kObjectClass = {"Object", nullptr, &ResolveCounted<Core::Object>, nullptr, nullptr};
} // namespace
} // namespace ObjectTableLocal

void AddObjectTable()
{
    using namespace ObjectTableLocal;
    RegisterScriptClass(kObjectClass);
}
} // namespace Script
