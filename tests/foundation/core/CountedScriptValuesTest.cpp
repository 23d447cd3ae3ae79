// The counted values pushed while a log is open: what a script holds of an
// object pushed meanwhile, wherever it keeps it, can be made to hold another.
#include <gtest/gtest.h>
#include <lua.hpp>

#include "foundation/core/Core_CountedScriptValues.h"
#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_ScriptObject.h"

namespace
{
class CountedScriptValuesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        state = luaL_newstate();
        luaL_openlibs(state);
        // The one metatable a counted push needs, with the values' finaliser.
        lua_newtable(state);
        lua_pushcfunction(state, &Core::CollectScriptUserdata);
        lua_setfield(state, -2, "__gc");
        lua_setfield(state, LUA_REGISTRYINDEX, "Object");
    }
    void TearDown() override { lua_close(state); }

    void SetGlobal(const char* name, Core::Object* object)
    {
        Core::PushCountedToScript(state, object, "Object");
        lua_setglobal(state, name);
    }
    void Run(const char* code) { ASSERT_EQ(luaL_dostring(state, code), 0) << lua_tostring(state, -1); }
    // The object the value code returns holds.
    Core::Object* Holding(const char* code)
    {
        if (luaL_dostring(state, code) != 0)
            return nullptr;
        const Core::ScriptUserdata* block = Core::ToScriptUserdata(state, -1);
        Core::Object* object = block ? block->counted : nullptr;
        lua_pop(state, 1);
        return object;
    }

    lua_State* state = nullptr;
};

TEST_F(CountedScriptValuesTest, EveryValueLoggedHoldsTheOtherObjectWhereverItIsKept)
{
    const Core::Pointer<Core::Object> made = new Core::Object();
    const Core::Pointer<Core::Object> there = new Core::Object();
    const Core::Pointer<Core::Object> before = new Core::Object();
    SetGlobal("early", made.Get());
    {
        Core::CountedScriptValues log;
        SetGlobal("g", made.Get());
        Run("t = {field = g} local l = g function f() return l end");
        // A value collected meanwhile leaves the log (a finalised value's
        // memory is freed by the collection after its finaliser ran).
        Core::PushCountedToScript(state, made.Get(), "Object");
        lua_pop(state, 1);
        lua_gc(state, LUA_GCCOLLECT, 0);
        lua_gc(state, LUA_GCCOLLECT, 0);
        SetGlobal("other", before.Get());
        log.Redirect(made.Get(), there.Get());
    }
    EXPECT_EQ(Holding("return g"), there.Get());
    EXPECT_EQ(Holding("return t.field"), there.Get());
    EXPECT_EQ(Holding("return f()"), there.Get());
    EXPECT_EQ(Holding("return other"), before.Get());
    // Pushed before the log was open: not among its values.
    EXPECT_EQ(Holding("return early"), made.Get());
    // The references moved with the values: the global g and the upvalue l
    // share one value, the early one holds its own.
    EXPECT_EQ(made->GetReferenceCount(), 2);
    EXPECT_EQ(there->GetReferenceCount(), 2);
    Run("early = nil g = nil t = nil f = nil");
    lua_gc(state, LUA_GCCOLLECT, 0);
    EXPECT_EQ(made->GetReferenceCount(), 1);
    EXPECT_EQ(there->GetReferenceCount(), 1);
}
// A value made to hold another object is found under that one by the next
// redirect, and one collected after a redirect leaves the log: a later
// redirect of its object touches no freed memory.
TEST_F(CountedScriptValuesTest, AValueRedirectedOnceIsRedirectedAgainUnderItsNewObject)
{
    const Core::Pointer<Core::Object> made = new Core::Object();
    const Core::Pointer<Core::Object> there = new Core::Object();
    const Core::Pointer<Core::Object> last = new Core::Object();
    {
        Core::CountedScriptValues log;
        SetGlobal("g", made.Get());
        SetGlobal("gone", made.Get());
        log.Redirect(made.Get(), there.Get());
        Run("gone = nil");
        lua_gc(state, LUA_GCCOLLECT, 0);
        lua_gc(state, LUA_GCCOLLECT, 0);
        log.Redirect(there.Get(), last.Get());
        // Nothing holds `made` any more: redirecting it changes nothing.
        log.Redirect(made.Get(), there.Get());
    }
    EXPECT_EQ(Holding("return g"), last.Get());
    EXPECT_EQ(made->GetReferenceCount(), 1);
    EXPECT_EQ(there->GetReferenceCount(), 1);
    EXPECT_EQ(last->GetReferenceCount(), 2);
}
} // namespace
