/*
 * Feeds a script object wrong arguments from inside Lua. CallEveryWord collects the method and
 * property names of the class and its bases into two Lua tables, then runs the driver chunk on the
 * object with both. The driver wraps each access in pcall, so a Lua error does not end the run,
 * and returns its tallies for a final check.
 */
#include "tests/support/ScriptWordCheck.h"

#include <lua.hpp>

#include "script/Script_ClassTable.h"

namespace Test
{
namespace
{
// A row's n gives its length where nil is involved: { n = 1 } passes one explicit nil, while {}
// passes nothing.
const char* const kDriver = R"lua(
  local subject, words, properties = ...
  local junk = {
    {}, { n = 1 }, { 1 }, { -1 }, { 1e300 }, { 0 / 0 }, { 4294967296 }, { 'text' }, { {} }, { true },
    { Object }, { RigidBody }, { LineSegment2D }, { 1, 2, 3, 4 }, { { X = 1, Y = 2 }, { X = 3, Y = 4 }, 5, true },
    { 'a', {}, true, 2.5, nil, 7, n = 6 }, { { X = 'x' } }, { ZemRect, false }, { 0, 0, Contact },
    { GameObject, 1.9 }, { Layer, Camera, -3 }, { 'Update', 2, 'x', { X = 1, Y = 2 } },
  }
  local calls = 0
  for _, word in ipairs(words) do
    for _, args in ipairs(junk) do
      pcall(subject[word], subject, unpack(args, 1, args.n or #args))
      calls = calls + 1
    end
  end
  for _, property in ipairs(properties) do
    for _, args in ipairs(junk) do
      pcall(function() subject[property] = args[1] end)
      pcall(function() return subject[property] end)
    end
  end
  return calls, #junk
)lua";
} // namespace

::testing::AssertionResult CallEveryWord(lua_State* state, const Script::ScriptClass& scriptClass)
{
    // Remembered as an absolute index, since the pushes below move the top; settop(object - 1)
    // later drops the object and all above it.
    const int object = lua_gettop(state);
    if (luaL_loadstring(state, kDriver) != 0)
        return ::testing::AssertionFailure() << lua_tostring(state, -1);
    lua_pushvalue(state, object);
    lua_newtable(state);
    lua_newtable(state);
    int words = 0, properties = 0;
    for (const Script::ScriptClass* c = &scriptClass; c;
         c = c->baseName ? Script::FindScriptClass(c->baseName) : nullptr)
    {
        // A null name ends the table, and a class may have no table at all.
        for (const Script::ScriptMethodEntry* e = c->methods; e && e->name; ++e)
        {
            lua_pushstring(state, e->name);
            lua_rawseti(state, -3, ++words);
        }
        for (const Script::ScriptPropertyEntry* p = c->properties; p && p->name; ++p)
        {
            lua_pushstring(state, p->name);
            lua_rawseti(state, -2, ++properties);
        }
    }
    if (lua_pcall(state, 3, 2, 0) != 0)
    {
        // Copied before settop pops the Lua string it comes from.
        const std::string message = lua_tostring(state, -1);
        lua_settop(state, object - 1);
        return ::testing::AssertionFailure() << message;
    }
    // With 22 junk rows, 3 words must give 66 calls.
    const bool allCalled = lua_tonumber(state, -2) == words * lua_tonumber(state, -1);
    lua_settop(state, object - 1);
    if (!allCalled)
        return ::testing::AssertionFailure() << "not every word was called";
    return ::testing::AssertionSuccess() << words << " words";
}
} // namespace Test
