// Scripts that drive a collision engine and a physics engine through their
// words alone. The host only builds what no word builds (engines, layers,
// empty assets, bodies, a force and a joint) and offers one word of its own
// to step the collision engine and read results back, registered like any
// subsystem's table.
#include <gtest/gtest.h>
#include <lua.hpp>

#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_Frame.h"
#include "collision/Collision_StaticShapes.h"
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_PhysicsEngine.h"
#include "script/Script_Arguments.h"
#include "script/Script_ClassTable.h"
#include "script/Script_CollisionResults.h"
#include "tests/script/ScriptTestSupport.h"

namespace
{
using namespace Collision2D;
using Math::Point2D;

// The collision host: steps its engine and hands out segment contacts.
struct CollisionHost
{
    // Held by plain pointer and never deleted here: the test owns both the engine and this host,
    // and both must outlive the script run.
    CollisionEngine* engine;
};

int HostStep(lua_State* state, CollisionHost& self)
{
    // The script writes host:Step(1 / 60) and the time is argument 1, so the host object itself is
    // no longer counted among the arguments at this point.
    self.engine->Update(Script::CheckFloat(state, 1));
    return 0;
}

// (handle, n): the n-th segment contact of the dynamic object, or nil.
int HostGetLineSegmentContact(lua_State* state, CollisionHost& self)
{
    const CollisionResults* results = self.engine->GetCollisionData(Script::CheckUInt32(state, 1));
    const int32_t n = Script::CheckInt32(state, 2);
    // Returning 0 means no Lua value at all, not a nil. With one contact, n = 2 is above the count
    // and ends here; the script puts that call in parentheses, which makes Lua turn the empty
    // result into a single nil.
    if (!results || n < 1 || n > results->currentLineSegmentsNumber)
        return 0;
    // Scripts count from 1 and the array from 0, so n = 1 reads lineSegments[0]; the check above
    // has already ruled out n below 1.
    Script::PushLNS_C(state, &results->lineSegments[static_cast<size_t>(n - 1)]);
    return 1;
}

// The entry with a null name ends the table, so new words go in before it.
const Script::ScriptMethodEntry kHostWords[] = {
    {"Step", &Script::Bound<CollisionHost, HostStep>},
    {"GetLineSegmentContact", &Script::Bound<CollisionHost, HostGetLineSegmentContact>},
    {nullptr, nullptr},
};
// The class name here is the one the test gives to PushRecordToScript, which is how a pushed host
// finds these words.
const Script::ScriptClass kHostClass = {"CollisionHost", nullptr, &Script::ResolveRecord<CollisionHost>,
                                        kHostWords, nullptr};

class ScenarioTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        // The table has to be registered before the base SetUp runs, because that call creates the
        // shared state from the tables registered by then.
        Script::RegisterScriptClass(kHostClass);
        ScriptTest::SetUp();
    }
};

TEST_F(ScenarioTest, AScriptMovesAnObjectIntoAWallAndReadsTheContact)
{
    CollisionEngine engine;
    const uint8_t layer = static_cast<uint8_t>(engine.AddLayer());
    engine.SetLayerGrid(layer, Point2D(-512, -512), 1024, 1024, 128);
    auto* wall = new StaticCollisionLineSegment();
    wall->SetLineSegment(Math::LineSegment2D(Point2D(10, -5), Point2D(10, 5)));
    wall->SetUserId(42);
    ASSERT_NE(engine.AddCollision(wall, layer, Point2D()), 0u);
    const CollisionHandle handle = engine.AddCollision(new DynamicObject(), layer, Point2D(0, 0));
    ASSERT_NE(handle, 0u);
    CollisionFrame frame;
    CollisionAnimation animation;
    CollisionActor actor;
    CollisionHost host{&engine};

    engine.PushToLua(state);
    SetGlobalFromTop("engine");
    // The cast holds because the handle came from adding a DynamicObject just above; a handle of
    // another kind of object must not be cast this way.
    static_cast<DynamicObject*>(engine.GetCollisionObject(handle))->PushToLua(state);
    SetGlobalFromTop("bar");
    frame.PushToLua(state);
    SetGlobalFromTop("frame");
    animation.PushToLua(state);
    SetGlobalFromTop("animation");
    actor.PushToLua(state);
    SetGlobalFromTop("actor");
    Core::PushValueToScript(state, ZemRect(), "ZemRect");
    SetGlobalFromTop("rect");
    // Passed by address, so host must stay in place while the script runs.
    Core::PushRecordToScript(state, &host, "CollisionHost");
    SetGlobalFromTop("host");
    lua_pushnumber(state, handle);
    SetGlobalFromTop("handle");

    // The script builds its shape from the inside out: segment into frame, frame into animation,
    // animation into actor, actor into bar. Then it sets the old position and the new one before a
    // single step, so the engine sees a move from X = 0 to X = 20 that crosses the wall at X = 10.
    const std::vector<std::string> outcome = Values(R"lua(
      -- A vertical bar whose outward side faces the wall.
      frame:AddCollisionData({ X = 0, Y = 2 }, { X = 0, Y = -2 }, 7, true)
      rect.top, rect.left, rect.right, rect.bottom = 2, 0, 0, -2
      frame:SetBoundingRectangle(rect)
      animation:AddCollisionFrame(frame)
      actor:AddCollisionAnimation(animation)
      bar:AddCollisionData(actor)
      bar:SetCollisionType(true)
      bar:SetCanCollid(0, true)
      local walls = engine:GetStaticLineSegments(0)
      assert(#walls == 1 and walls[1]:GetUserId() == 42)

      bar:SetOldPosition({ X = 0, Y = 0 })
      bar:SetPosition({ X = 20, Y = 0 })
      host:Step(1 / 60)
      local c = host:GetLineSegmentContact(handle, 1)
      return engine:ObjectInCollision(handle), c.userId, c.numberOfIntersectedPoints, c.contactPosition.X,
             c.contactPoint[1].X, c.contactPoint[1].Y, c.contactPoint[2].Y, c.normal[1].X,
             c.myLineSegmentUserId[1], (host:GetLineSegmentContact(handle, 2))
    )lua");
    // The bar spans Y from -2 to 2 and the wall from -5 to 5, so the whole bar touches: two
    // points, (10, 2) and (10, -2). The normal's X of -1 points back against the move. 42 is the
    // wall's user id and 7 that of the bar's own segment.
    EXPECT_EQ(outcome,
              (std::vector<std::string>{"true", "42", "2", "10", "10", "2", "-2", "-1", "7", "nil"}));
}

TEST_F(ScenarioTest, AScriptPushesTwoJoinedBodies)
{
    using namespace Physics2D;
    Core::Pointer<PhysicsEngine> physics(new (__FILE__, __LINE__) PhysicsEngine());
    // Each body has a mass of 1, which gives the joined pair the mass of 2 used in the expected
    // distance.
    const MassProperties unit(1.0f, 1.0f, Point2D(0, 0));
    Core::Pointer<RigidBody> first(new (__FILE__, __LINE__) RigidBody(unit, 0, nullptr, nullptr, nullptr));
    Core::Pointer<RigidBody> second(new (__FILE__, __LINE__) RigidBody(unit, 0, nullptr, nullptr, nullptr));
    Core::Pointer<ConstantForce> push(new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(10, 0), 0.0f));
    Core::Pointer<JointNail> nail(new (__FILE__, __LINE__) JointNail());
    nail->SetWorldAxis(Math::Vector2D(1, 0));
    // The anchor lies midway between the first body, which stays where it starts, and X = 4, where
    // the script puts the second body before it adds the joint.
    nail->SetWorldAnchors(Point2D(2, 0), Point2D(2, 0));
    nail->SetCorrectionFactor(0.2f);
    const std::pair<const char*, Core::Object*> globals[] = {
        {"physics", physics.Get()}, {"first", first.Get()}, {"second", second.Get()},
        {"push", push.Get()},       {"nail", nail.Get()},
    };
    for (const auto& [name, object] : globals)
    {
        // Each object goes in through its base class Core::Object, yet the script calls words such
        // as first:AddForce on it, so the push has to go by the object's real class.
        object->PushToLua(state);
        SetGlobalFromTop(name);
    }

    // A force of 10 on a mass of 2 accelerates by 5, and after 60 steps of 1/60 the distance is
    // about 5 * 1 * 1 / 2 = 2.5. The bounds 2.4 and 2.7 leave room for the error of stepping.
    // Without the joint the first body alone would come to about 5.
    const std::vector<std::string> outcome = Values(R"lua(
      physics:AddRigidBody(first)
      physics:AddRigidBody(second)
      second:SetPosition({ X = 4, Y = 0 })
      local index = first:AddForce(push)
      local joint = physics:AddJoint(1, 2, nail)
      for frame = 1, 60 do
        physics:Update(1 / 60)
        physics:PostCollisionUpdate(1 / 60)
      end
      local a, b = first:GetPosition(), second:GetPosition()
      -- Pulled by the joint, the second body keeps its distance: the pair
      -- moves as one mass of 2 under a force of 10.
      return index, joint:IsActive(), getmetatable(joint:GetBody2()), push:GetTime() > 0.99,
             a.X > 2.4 and a.X < 2.7, math.abs(b.X - a.X - 4) < 0.01, math.abs(b.Y - a.Y) < 0.01
    )lua");
    // The force index starts at 0 although AddJoint names the bodies 1 and 2, and IsActive answers
    // with the number 1 rather than true. The script's getmetatable yields the class name, the
    // same text that Describe reads.
    EXPECT_EQ(outcome, (std::vector<std::string>{"0", "1", "RigidBody", "true", "true", "true", "true"}));
}
} // namespace
