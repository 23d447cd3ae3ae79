// Engine objects in scripts: what keeps them alive, how words are found and
// dispatched, and that no word can be made to crash.
#include <algorithm>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <stdexcept>

#include "foundation/pal/PAL_FakeBackend.h"
#include "physics/Physics_PhysicsEngine.h"
#include "script/Script_ClassTable.h"
#include "tests/script/ScriptSamples.h"
#include "tests/script/ScriptTestSupport.h"
#include "tests/support/FrameworkSamples.h"
#include "tests/support/ScriptWordCheck.h"

namespace
{
// A counted class of the test's own, plugged in the way any subsystem plugs
// its classes in: a push under its script name and one registration call.
class Probe : public Core::Object
{
public:
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    void PushToLua(lua_State* state) override { PushToScriptAs(state, "Probe"); }
    static int alive;
};
int Probe::alive = 0;

int ProbeAliveAfterCollecting(lua_State* state, Probe&)
{
    lua_gc(state, LUA_GCCOLLECT, 0);
    lua_pushnumber(state, Probe::alive);
    return 1;
}

int ProbeThrow(lua_State*, Probe&)
{
    throw std::runtime_error("thrown");
}

const Script::ScriptMethodEntry kProbeWords[] = {
    {"AliveAfterCollecting", &Script::Bound<Probe, ProbeAliveAfterCollecting>},
    {"Throw", &Script::Bound<Probe, ProbeThrow>},
    {nullptr, nullptr},
};
const Script::ScriptClass kProbeClass = {"Probe", nullptr, &Script::ResolveCounted<Probe>, kProbeWords,
                                         nullptr};

int NewProbe(lua_State* state)
{
    (new (__FILE__, __LINE__) Probe())->PushToLua(state);
    return 1;
}

class DispatchTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        Script::RegisterScriptClass(kProbeClass); // before the state is made
        ScriptTest::SetUp();
        lua_register(state, "NewProbe", &NewProbe);
        samples.SetGlobals(state);
    }
    void TearDown() override
    {
        ScriptTest::TearDown();
        EXPECT_EQ(Probe::alive, 0);
    }

    PAL::FakeBackendScope backend;
    ScriptSamples samples;
};

TEST_F(DispatchTest, AScriptKeepsAnObjectTheEngineLetGoOf)
{
    Core::Pointer<Physics2D::RigidBody> body(new (__FILE__, __LINE__) Physics2D::RigidBody());
    const uint32_t id = samples.physics->AddRigidBody(body.Get());
    body->PushToLua(state);
    SetGlobalFromTop("held");
    EXPECT_EQ(body->GetReferenceCount(), 3); // this test, the engine, the script
    samples.physics->RemoveRigidBody(id);
    body = nullptr;
    // Only the script holds it now; it is still a whole body.
    EXPECT_EQ(Values("held:SetPosition({ X = 3, Y = 4 }) return held:GetPosition().Y"),
              (std::vector<std::string>{"4"}));

    // Two userdata, two references; each is released once when collected.
    EXPECT_EQ(Values("local a, b = NewProbe(), NewProbe() return a:AliveAfterCollecting()"),
              (std::vector<std::string>{"2"}));
    Run("held = nil collectgarbage() collectgarbage()");
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(DispatchTest, TheObjectAWordRunsOnStaysAliveWhileItRuns)
{
    // The probe is reachable only from the call itself; a full collection
    // inside the word must not free it.
    EXPECT_EQ(Values("return NewProbe():AliveAfterCollecting()"), (std::vector<std::string>{"1"}));
}

TEST_F(DispatchTest, KindsWithoutATableAnswerTheirBaseWords)
{
    EXPECT_EQ(Values("JointHinge:SetActive(0) return JointHinge:IsActive(), JointHinge:IsLimit(), "
                     "Contact:IsLimit(), GravityForce:GetTimeToLive(), getmetatable(JointHinge)"),
              (std::vector<std::string>{"0", "0", "1", "0", "JointHinge"}));
    EXPECT_EQ(Values("return Contact:GetBody2() ~= nil, Contact:GetBody1():GetPosition().X"),
              (std::vector<std::string>{"true", "0"}));
}

TEST_F(DispatchTest, AWordRefusesAnotherClassesObject)
{
    const char* const calls[] = {
        "local f = RigidBody.GetPosition f(PhysicsEngine)",
        "local f = RigidBody.GetPosition f(5)",
        "RigidBody.GetPosition()",
        "local f = LineSegment2D.GetPointA f(Circle2D)",
        "local f = PhysicsEngine.Update f(Contact, 1)",
        "local f = Joint.IsActive f(GravityForce)",
        "PhysicsEngine:AddJoint(1, 2, RigidBody)",
        "LineSegment2D:ClassifyToCircle(Ray2D)",
    };
    for (const char* call : calls)
        EXPECT_NE(Error(call), "") << call;
    EXPECT_NE(Error("local f = LineSegment2D.GetPointA f(Circle2D)").find("needs a LineSegment2D"),
              std::string::npos);
}

TEST_F(DispatchTest, AnExceptionInAWordBecomesALuaError)
{
    EXPECT_NE(Error("NewProbe():Throw()").find("Throw failed"), std::string::npos);
}

TEST_F(DispatchTest, MetatablesAreOutOfScriptsReach)
{
    EXPECT_EQ(Values("return getmetatable(RigidBody), getmetatable(ZemRect)"),
              (std::vector<std::string>{"RigidBody", "ZemRect"}));
    EXPECT_NE(Error("setmetatable(RigidBody, {})"), "");
    EXPECT_NE(Error("local t = getmetatable(RigidBody) t.__gc = nil"), "");
}

TEST_F(DispatchTest, AClassWithoutATableIsPushedAsAnObject)
{
    Core::Pointer<Core::Object> object(new (__FILE__, __LINE__) Core::Object());
    Core::PushCountedToScript(state, object.Get(), "NoSuchClass");
    EXPECT_EQ(Describe(state, -1), "Object");
    lua_pop(state, 1);
    lua_gc(state, LUA_GCCOLLECT, 0);
    EXPECT_EQ(object->GetReferenceCount(), 1);

    // A state without the bridge's metatables gets nil and no reference.
    lua_State* bare = luaL_newstate();
    Core::PushCountedToScript(bare, object.Get(), "RigidBody");
    EXPECT_TRUE(lua_isnil(bare, -1));
    EXPECT_EQ(object->GetReferenceCount(), 1);
    lua_close(bare);
}

// Every word and property of every registered class, called on a live
// object with no arguments and with arguments of every wrong kind: each call
// either does its work or raises a Lua error. The framework's classes need a
// running game: they are checked on a live level by the framework's tests.
TEST_F(DispatchTest, NoWordCrashesWhateverItIsGiven)
{
    const std::vector<std::string>& framework = ::Test::FrameworkSamples::ClassNames();
    for (size_t i = 0; i < Script::GetScriptClassCount(); ++i)
    {
        const Script::ScriptClass& scriptClass = Script::GetScriptClass(i);
        if (std::string(scriptClass.name) == "Probe")
            continue;
        SCOPED_TRACE(scriptClass.name);
        if (!samples.Push(state, scriptClass.name))
        {
            EXPECT_NE(std::find(framework.begin(), framework.end(), scriptClass.name), framework.end())
                << "no sample object of " << scriptClass.name;
            continue;
        }
        EXPECT_TRUE(::Test::CallEveryWord(state, scriptClass));
    }
}
} // namespace
