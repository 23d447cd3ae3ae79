#include <gtest/gtest.h>

#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "framework/network/Zemira_NetworkScriptValues.h"
#include "script/Script_Prelude.h"
#include "tests/support/ByteFixture.h"

namespace
{
using Test::ByteFixture;

// A state with the script's constructors, and a stream the words write to.
class ScriptValues : public ::testing::Test
{
protected:
    ScriptValues() : state(luaL_newstate())
    {
        luaL_openlibs(state);
        Script::RunScriptPrelude(state);
    }
    ~ScriptValues() override { lua_close(state); }

    // Runs "return <values>" and saves what it returns, as the script word
    // does; the Lua error message when it raised, "" otherwise.
    std::string Save(const char* values)
    {
        lua_settop(state, 0);
        lua_pushcfunction(state, &SaveWord);
        lua_pushlightuserdata(state, file.get());
        if (luaL_loadstring(state, (std::string("return ") + values).c_str()) != 0)
            return lua_tostring(state, -1);
        lua_call(state, 0, LUA_MULTRET);
        if (lua_pcall(state, lua_gettop(state) - 1, 0, 0) != 0)
            return lua_tostring(state, -1);
        return "";
    }

    // Loads from `bytes` and describes what was pushed, one entry a value.
    std::vector<std::string> Load(const ByteFixture& bytes)
    {
        Core::MemoryFile in(bytes.data.data(), static_cast<uint32_t>(bytes.data.size()));
        lua_settop(state, 0);
        const int pushed = Zemira::NetworkScriptValues::Load(state, in);
        EXPECT_EQ(pushed, lua_gettop(state));
        std::vector<std::string> seen;
        for (int i = 1; i <= pushed; ++i)
            seen.push_back(Describe(i));
        return seen;
    }

    std::vector<uint8_t> Written() const
    {
        return std::vector<uint8_t>(file->GetData(), file->GetData() + file->GetSize());
    }

    std::string Describe(int index)
    {
        switch (lua_type(state, index))
        {
        case LUA_TNIL:
            return "nil";
        case LUA_TBOOLEAN:
            return lua_toboolean(state, index) ? "true" : "false";
        case LUA_TNUMBER:
            return std::to_string(lua_tonumber(state, index));
        case LUA_TSTRING:
        {
            size_t length = 0;
            const char* text = lua_tolstring(state, index, &length);
            return "'" + std::string(text, length) + "'";
        }
        case LUA_TTABLE:
        {
            std::string text;
            for (const char* field : {"className", "X", "Y", "R", "A"})
            {
                lua_getfield(state, index, field);
                if (!lua_isnil(state, -1))
                    text += std::string(field) + "=" + lua_tostring(state, -1) + " ";
                lua_pop(state, 1);
            }
            return text;
        }
        default:
            return "other";
        }
    }

    static int SaveWord(lua_State* state)
    {
        auto* stream = static_cast<Core::File*>(lua_touserdata(state, 1));
        lua_remove(state, 1);
        return Zemira::NetworkScriptValues::Save(state, *stream);
    }

    lua_State* state;
    std::unique_ptr<Core::MemoryFile> file = std::make_unique<Core::MemoryFile>();
};

// What a script cannot get back is still counted and tagged, so the values
// after it stay in step: a function, an engine object and a light userdata
// by their tags alone, a thread as nil, a table of another class by its
// class name alone.
TEST_F(ScriptValues, ValuesThatDoNotTravelKeepTheOthersInStep)
{
    lua_pushlightuserdata(state, this);
    lua_setglobal(state, "light");
    lua_newuserdata(state, 4);
    lua_setglobal(state, "engineObject");
    ASSERT_EQ(Save("print, engineObject, light, coroutine.create(function() end), {className = 'Size'}, 7"),
              "");
    const ByteFixture expected = ByteFixture()
                                     .U32(6)
                                     .Str("tfun")
                                     .Str("tuser")
                                     .Str("tldata")
                                     .Str("nil")
                                     .Str("ttable")
                                     .Str("Size")
                                     .Str("tnum")
                                     .F64(7);
    EXPECT_EQ(Written(), expected.data);
    EXPECT_EQ(Load(expected), (std::vector<std::string>{"nil", std::to_string(7.0)}));
}

// The word's argument error names the position of a table it cannot write,
// after that table's tag is in the stream.
TEST_F(ScriptValues, TablesItCannotWriteRaiseTheArgumentError)
{
    struct Case
    {
        const char* values;
        const char* position;
    };
    for (const Case& c :
         {Case{"1, {X = 1}", "#2"}, Case{"{className = 'Point2D', X = 'left', Y = 2}", "#1"},
          Case{"true, {className = 'Color', R = 1, G = 1, B = 1}", "#2"}, Case{"{className = 7}", "#1"}})
    {
        file = std::make_unique<Core::MemoryFile>();
        const std::string error = Save(c.values);
        EXPECT_NE(error.find(std::string("bad argument ") + c.position), std::string::npos)
            << c.values << ": " << error;
        const std::vector<uint8_t> bytes = Written();
        const std::vector<uint8_t> tag = ByteFixture().Str("ttable").data;
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end()), bytes.end()) << c.values;
    }
}

TEST_F(ScriptValues, NoValuesWriteNothing)
{
    ASSERT_EQ(Save(""), "");
    EXPECT_TRUE(Written().empty());
}

// Reading stops where the record ends: what came whole is pushed, nothing
// after. A zero byte ends a text.
TEST_F(ScriptValues, ReadingStopsAtTheEndOfTheRecord)
{
    EXPECT_EQ(
        Load(ByteFixture().U32(3).Str("string").U32(5).Text(std::string("ab\0cd", 5)).Str("tnum").F64(1)),
        (std::vector<std::string>{"'ab'", std::to_string(1.0)}))
        << "a count above the values given";
    EXPECT_EQ(Load(ByteFixture().U32(2).Str("tbool").U8(1).Str("tnum").U32(0)),
              (std::vector<std::string>{"true"}))
        << "a number cut short";
    EXPECT_EQ(Load(ByteFixture().U32(2).Str("ttable").Str("Point2D").F64(1).F64(2).Str("string").U32(99)),
              (std::vector<std::string>{"className=Point2D X=1 Y=2 "}))
        << "a text longer than the record";
    EXPECT_TRUE(Load(ByteFixture().U32(1).Str("ttable").Str("Point2D").F64(1)).empty());
    EXPECT_TRUE(Load(ByteFixture().U32(0).Str("nil")).empty());
}
} // namespace
