/*
 * Opens a fresh shared Lua state and a temporary directory for each test and removes both
 * afterwards. Run, Error and Values load and call Lua text in that state and put the stack back to
 * its former height, so calls do not disturb one another. Values turns results into text through
 * Describe, which lets tests compare lists of strings.
 */
#include "tests/script/ScriptTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "collision/Collision_EngineState.h"
#include "physics/Physics_PhysicsEngine.h"
#include "script/Script_State.h"

void ScriptTest::SetUp()
{
    state = Script::CreateSharedState();
    ASSERT_NE(state, nullptr);
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/script_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
}

void ScriptTest::TearDown()
{
    Script::CloseSharedState();
    // Words change these process-wide values; the next test starts from the engine's.
    Collision2D::EngineState::SetMaximumInterpolationValue(20);
    Physics2D::PhysicsEngine::SetScale(1.0f);
    Physics2D::PhysicsEngine::SetMaximumSimulationStep(0.02f);
    // With an error code remove_all reports failure without throwing, so a directory that cannot
    // be removed does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

void ScriptTest::Run(const std::string& code)
{
    const std::string message = Error(code);
    EXPECT_EQ(message, "") << code;
}

std::string ScriptTest::Error(const std::string& code)
{
    const int top = lua_gettop(state);
    std::string message;
    // Loading and calling both leave their error on top of the stack. An error value that is
    // neither a string nor a number has no text, hence the fallback, which also keeps such a
    // failure apart from the "" of success.
    if (luaL_loadbuffer(state, code.data(), code.size(), "=test") != 0 || lua_pcall(state, 0, 0, 0) != 0)
        message = lua_tostring(state, -1) ? lua_tostring(state, -1) : "(no message)";
    lua_settop(state, top);
    return message;
}

std::vector<std::string> ScriptTest::Values(const std::string& code)
{
    const int top = lua_gettop(state);
    std::vector<std::string> values;
    if (luaL_loadbuffer(state, code.data(), code.size(), "=test") != 0 ||
        lua_pcall(state, 0, LUA_MULTRET, 0) != 0)
    {
        ADD_FAILURE() << code << ": " << lua_tostring(state, -1);
        lua_settop(state, top);
        return values;
    }
    // With top = 0 and three results this reads slots 1 to 3. A returned nil becomes "nil", while
    // code that returns nothing gives an empty list.
    for (int i = top + 1; i <= lua_gettop(state); ++i)
        values.push_back(Describe(state, i));
    lua_settop(state, top);
    return values;
}

void ScriptTest::SetGlobalFromTop(const char* name)
{
    lua_setfield(state, LUA_GLOBALSINDEX, name);
}

std::string ScriptTest::WriteFile(const std::string& name, const std::string& text)
{
    const std::string path = directory + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned. Binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string Describe(lua_State* state, int index)
{
    switch (lua_type(state, index))
    {
    case LUA_TNIL:
        return "nil";
    case LUA_TBOOLEAN:
        return lua_toboolean(state, index) ? "true" : "false";
    case LUA_TNUMBER:
    {
        char text[64];
        // This format writes whole numbers without a fraction, so 10 reads "10", and rounds away
        // noise in the last digits.
        std::snprintf(text, sizeof text, "%.14g", lua_tonumber(state, index));
        return text;
    }
    case LUA_TSTRING:
        // The explicit length keeps strings with zero bytes whole.
        return std::string(lua_tostring(state, index), lua_objlen(state, index));
    case LUA_TTABLE:
        return "table";
    case LUA_TUSERDATA:
        if (lua_getmetatable(state, index))
        {
            lua_getfield(state, -1, "__metatable");
            std::string name = lua_isstring(state, -1) ? lua_tostring(state, -1) : "userdata";
            // Removes the field and the metatable; the name was copied before, since Lua's text is
            // only sure to last while its value is on the stack.
            lua_pop(state, 2);
            return name;
        }
        return "userdata";
    default:
        return lua_typename(state, lua_type(state, index));
    }
}
