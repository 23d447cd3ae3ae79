#pragma once

// Scripts of framework objects in tests: the shared script state (the script
// tests' fixture), script files written into the game's scripts folder and a
// look into a script's own globals.

#include <string>

#include "script/Lua_ScriptEngine.h"
#include "tests/script/ScriptTestSupport.h"

namespace FrameworkTest
{
// Writes <game directory>/Resources/Scripts/<name> whole (another process
// never reads it cut short); returns the name.
std::string WriteGameScript(const std::string& name, const std::string& text);

class ScriptedTest : public ScriptTest
{
protected:
    // WriteGameScript.
    std::string WriteScript(const std::string& name, const std::string& text)
    {
        return WriteGameScript(name, text);
    }
    // A global of the script's own, as Describe writes it ("nil" when unset).
    static std::string Global(const LuaScript* script, const char* name);
    // The engine object a global of the script's own holds, or null.
    static Core::Object* GlobalObject(const LuaScript* script, const char* name);
    // Calls the script's global function of that name with no arguments;
    // a Lua error fails the test.
    static void Call(const LuaScript* script, const char* function);
};
} // namespace FrameworkTest
