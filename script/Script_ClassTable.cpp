/*
 * Keeps the process-wide list of script class descriptions in registration order and finds a class
 * by comparing names from the front.
 */
#include "script/Script_ClassTable.h"

#include <vector>

namespace Script
{
namespace ClassTableLocal
{
namespace
{
// Filled at start-up and only read afterwards; never freed.
std::vector<const ScriptClass*>& Classes()
{
    static auto* classes = new std::vector<const ScriptClass*>();
    return *classes;
}
} // namespace
} // namespace ClassTableLocal

void RegisterScriptClass(const ScriptClass& scriptClass)
{
    using namespace ClassTableLocal;
    // The list keeps the address, not a copy, so scriptClass must stay alive for as long as the
    // list is read.
    if (!FindScriptClass(scriptClass.name))
        Classes().push_back(&scriptClass);
}

const ScriptClass* FindScriptClass(const char* name)
{
    using namespace ClassTableLocal;
    for (const ScriptClass* scriptClass : Classes())
        if (std::strcmp(scriptClass->name, name) == 0)
            return scriptClass;
    return nullptr;
}

size_t GetScriptClassCount()
{
    using namespace ClassTableLocal;
    return Classes().size();
}

const ScriptClass& GetScriptClass(size_t index)
{
    using namespace ClassTableLocal;
    // index must be below GetScriptClassCount(); it is not checked here.
    return *Classes()[index];
}

int ScriptReturnZero(lua_State*, void*)
{
    return 0;
}
} // namespace Script
