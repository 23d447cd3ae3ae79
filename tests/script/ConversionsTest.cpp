// Engine values to and from script tables, and copying values between the
// stacks of two script threads.
#include <algorithm>
#include <gtest/gtest.h>
#include <lua.hpp>

#include "collision/Collision_Utilities.h"
#include "foundation/core/Core_Pointer.h"
#include "physics/Physics_RigidBody.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Script_Conversions.h"
#include "tests/script/ScriptTestSupport.h"

namespace
{
using Script::LuaCopyValues;

// A table written out with its fields in key order: "{A=1 B=x}".
std::string DescribeDeep(lua_State* state, int index)
{
    // Only the outer table is written out; its fields go through Describe, so a nested table is
    // not expanded.
    if (!lua_istable(state, index))
        return Describe(state, index);
    // The traversal below pushes keys and values, which would shift what a negative index means.
    // With three values on the stack, -1 becomes 3 and stays put.
    if (index < 0)
        index = lua_gettop(state) + index + 1;
    std::vector<std::string> fields;
    lua_pushnil(state);
    while (lua_next(state, index))
    {
        fields.push_back(Describe(state, -2) + "=" + Describe(state, -1));
        // Pops the value but leaves the key, which lua_next needs to find the following field.
        lua_pop(state, 1);
    }
    // lua_next promises no order, so the fields are sorted to give the same text on each run. An
    // empty table gives "{}".
    std::sort(fields.begin(), fields.end());
    std::string text = "{";
    for (const std::string& field : fields)
        text += (text.size() > 1 ? " " : "") + field;
    return text + "}";
}

// Runs f under protection; the error message, or "" when f ran.
std::string Protected(lua_State* state, lua_CFunction f)
{
    // The old top is restored at the end, which drops the error message; it is copied into the
    // string before that.
    const int top = lua_gettop(state);
    std::string message;
    if (lua_cpcall(state, f, nullptr) != 0)
        message = lua_tostring(state, -1);
    lua_settop(state, top);
    return message;
}

class ConversionsTest : public ScriptTest
{
};

TEST_F(ConversionsTest, ReadingValuesFromTables)
{
    Run("point = { X = 1.5, Y = -2 } colour = { R = 0.25, G = 0.5, B = 0.75, A = 0 }");
    lua_getfield(state, LUA_GLOBALSINDEX, "point");
    lua_pushnumber(state, 3);
    lua_pushnil(state);
    lua_getfield(state, LUA_GLOBALSINDEX, "colour");
    // Four values are on the stack, so -4 is the point at index 1; the number, the nil and the
    // colour follow at 2, 3 and 4.
    const Math::Point2D point = Script::LuaGetPoint(state, -4); // relative indices stay valid
    EXPECT_EQ(point.x, 1.5f);
    EXPECT_EQ(point.y, -2.0f);
    // A value that is not a table reads as a zero vector without an error, for a number as well as
    // for nil.
    const Math::Vector2D fromNumber = Script::LuaGetVector(state, 2);
    const Math::Vector2D fromNil = Script::LuaGetVector(state, 3);
    EXPECT_EQ(fromNumber.x, 0.0f);
    EXPECT_EQ(fromNumber.y, 0.0f);
    EXPECT_EQ(fromNil.x, 0.0f);
    EXPECT_EQ(fromNil.y, 0.0f);
    const Math::Vector4D colour = Script::LuaGetColor(state, 4);
    EXPECT_EQ(colour.x, 0.25f);
    EXPECT_EQ(colour.w, 0.0f);
    // Without a table the colour is black with alpha 1. The alpha of 0 read above therefore came
    // from the table's A and not from a default.
    const Math::Vector4D none = Script::LuaGetColor(state, 3);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.w, 1.0f);
    lua_settop(state, 0);

    // A field that is not a number is a Lua error, not a guess.
    Run("badPoint = { X = 'left', Y = 0 }");
    EXPECT_NE(Protected(state,
                        [](lua_State* L)
                        {
                            lua_getfield(L, LUA_GLOBALSINDEX, "badPoint");
                            Script::LuaGetPoint(L, -1);
                            return 0;
                        }),
              "");
}

TEST_F(ConversionsTest, PushesCallTheRunningThreadsConstructor)
{
    EXPECT_EQ(Protected(state,
                        [](lua_State* L)
                        {
                            // The returned index must be the top of the stack, since lua_setfield
                            // takes the value from there.
                            const int index = Script::LuaPushPoint(L, 2.5f, -1.0f);
                            if (index != lua_gettop(L))
                                return luaL_error(L, "index");
                            lua_setfield(L, LUA_GLOBALSINDEX, "made");
                            return 0;
                        }),
              "");
    EXPECT_EQ(Values("return made.className, made.X, made.Y"),
              (std::vector<std::string>{"Point2D", "2.5", "-1"}));

    // A script's own constructor replaces the shared one for its thread only.
    LuaScript* script = CreateScript();
    lua_State* thread = script->GetThread();
    luaL_dostring(thread, "function CreateColor() return { mine = true } end");
    // The constructor's own table is filled in, not replaced: "mine" survives next to the four
    // channels.
    Script::LuaPushColor(thread, 1, 0, 0, 1);
    EXPECT_EQ(DescribeDeep(thread, -1), "{A=1 B=0 G=0 R=1 mine=true}");
    lua_settop(thread, 0);

    // No constructor: an error, caught by the protected call around the word.
    Run("CreateVector = nil");
    EXPECT_NE(Protected(state,
                        [](lua_State* L)
                        {
                            Script::LuaPushVector(L, 1, 2);
                            return 0;
                        }),
              "");
}

TEST_F(ConversionsTest, CopyingValuesBetweenThreads)
{
    struct Case
    {
        const char* name;
        const char* values; // what "from" holds, as a return list
        // With 1, copying starts at the third value, after a name and a count, and the count below
        // plays no part. With 0, the last "count" values are taken: 3 out of five start at 5 - 3 +
        // 1 = 3, and a count beyond the top starts at 1.
        int skipToArguments;
        int count;
        std::vector<std::string> copied;
    };
    // A value that can't be copied is left out without a gap, so those after it move down: an
    // unmarked table followed by 5 arrives as 5 alone. A nil is a value of its own and is kept.
    const Case cases[] = {
        {"colour rebuilt by the receiver",
         "{ className = 'Color', R = 1, G = 0.5, B = 0, A = 1 }",
         0,
         1,
         {"{A=1 B=0 G=0.5 R=1 className=Color madeBy=to}"}},
        {"point rebuilt", "{ className = 'Point2D', X = 1, Y = 2 }", 0, 1, {"{X=1 Y=2 className=Point2D}"}},
        {"unmarked table skipped", "{ x = 1 }, 5", 0, 2, {"5"}},
        {"last count values", "1, 2, 3, 4, 5", 0, 3, {"3", "4", "5"}},
        {"count 0 copies nothing", "1, 2", 0, 0, {}},
        {"count beyond the top", "1, 2", 0, 5, {"1", "2"}},
        {"string cut at a zero byte", "'ab\\0cd'", 0, 1, {"ab"}},
        {"arguments after name and count", "'Function', 1, 'a', true, nil", 1, 0, {"a", "true", "nil"}},
        {"only a name", "'Function'", 1, 0, {}},
        {"functions and threads skipped", "print, coroutine.create(function() end), false", 0, 3, {"false"}},
        {"marked table with a text field", "{ className = 'Point2D', X = 'a', Y = 1 }", 0, 1, {}},
        {"receiver without the constructor", "{ className = 'Vector2D', X = 1, Y = 1 }", 0, 1, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LuaScript* fromScript = CreateScript();
        LuaScript* toScript = CreateScript();
        lua_State* from = fromScript->GetThread();
        lua_State* to = toScript->GetThread();
        // The "madeBy" mark proves that the receiver's constructor built the colour. CreateVector
        // is set to false and not nil because a nil would leave the shared constructor visible to
        // this thread.
        ASSERT_EQ(luaL_dostring(to,
                                "function CreateColor() return { className = 'Color', madeBy = 'to' } end\n"
                                "CreateVector = false"),
                  0);
        lua_settop(to, 0);
        // luaL_dostring keeps all returned values on the stack, and these are what the case
        // copies.
        ASSERT_EQ(luaL_dostring(from, (std::string("return ") + c.values).c_str()), 0);
        const int fromTop = lua_gettop(from);

        // A marked table that can't be rebuilt, through a text field or a missing constructor,
        // gives a count of 0; no error leaves the call and no half-built table stays on the
        // receiver.
        const int copied = LuaCopyValues(from, to, c.skipToArguments, c.count);
        EXPECT_EQ(lua_gettop(to), copied);
        std::vector<std::string> values;
        for (int i = 1; i <= lua_gettop(to); ++i)
            values.push_back(DescribeDeep(to, i));
        EXPECT_EQ(values, c.copied);
        // The sender's values are only read; its stack must be as high as before.
        EXPECT_EQ(lua_gettop(from), fromTop);
        DestroyScript(fromScript);
        DestroyScript(toScript);
    }
}

TEST_F(ConversionsTest, CopyingEngineObjectsHandsOnTheSameObject)
{
    LuaScript* fromScript = CreateScript();
    LuaScript* toScript = CreateScript();
    lua_State* from = fromScript->GetThread();
    lua_State* to = toScript->GetThread();
    Core::Pointer<Physics2D::RigidBody> body(new (__FILE__, __LINE__) Physics2D::RigidBody());
    body->PushToLua(from);
    Core::PushCountedToScript(from, nullptr, "Joint"); // holds no object: skipped
    Core::PushValueToScript(from, Collision2D::ZemRect(4, 1, 3, 2), "ZemRect");
    // Three values are offered and two arrive: the empty Joint takes no slot, so the rectangle
    // lands at index 2.
    EXPECT_EQ(LuaCopyValues(from, to, 0, 3), 2);
    ASSERT_EQ(lua_gettop(to), 2);
    EXPECT_EQ(Describe(to, 1), "RigidBody");
    // The same address on both stacks means that the receiver got the very object and not a second
    // wrapper around the body.
    EXPECT_EQ(lua_touserdata(to, 1), lua_touserdata(from, 1));
    lua_getfield(to, 2, "top");
    EXPECT_EQ(lua_tonumber(to, -1), 4);
    lua_settop(from, 0);
    lua_settop(to, 0);
}

TEST_F(ConversionsTest, PropertiesTakeTheStoredValueFromIndexThree)
{
    Core::PushValueToScript(state, Collision2D::ZemRect(4, 1, 3, 2), "ZemRect");
    SetGlobalFromTop("rect");
    // Lua calls __newindex with object, key and value, so the value sits at index 3. Bottom
    // becomes 10 - 15 = -5, which also shows that the new top is read back first.
    Run("rect.top = 10 rect.bottom = rect.top - 15");
    // Unknown keys, whether numbers or names, read as nil, but the writes to them below raise
    // errors.
    EXPECT_EQ(Values("return rect.top, rect.left, rect.right, rect.bottom, rect[1], rect.width"),
              (std::vector<std::string>{"10", "1", "3", "-5", "nil", "nil"}));
    EXPECT_NE(Error("rect.top = 'high'"), "");
    EXPECT_NE(Error("rect.width = 3"), "");
    EXPECT_NE(Error("rect[1] = 3"), "");
}
} // namespace
