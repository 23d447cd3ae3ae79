// The collision engine's words and the result tables, driven from scripts.
#include <gtest/gtest.h>
#include <lua.hpp>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_EngineState.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_StaticShapes.h"
#include "foundation/pal/PAL_FakeBackend.h"
#include "script/Script_CollisionResults.h"
#include "tests/script/ScriptSamples.h"
#include "tests/script/ScriptTestSupport.h"

namespace
{
using namespace Collision2D;
using Math::Point2D;

// Drives the collision words through the sample globals and checks the C++ objects behind them.
// The base SetUp must come first because it makes the state SetGlobals writes to. The samples are
// a member, so they outlive TearDown and the script values naming them are not left without
// records while the state closes.
class CollisionTablesTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        samples.SetGlobals(state);
    }

    // Looks the object up by handle on each call instead of keeping a pointer. The cast is
    // unchecked and the result is dereferenced at once, so the handle must still name a live
    // object of exactly this type.
    DynamicObject& Dynamic() const
    {
        return *static_cast<DynamicObject*>(samples.collision.GetCollisionObject(samples.dynamicHandle));
    }
    StaticCollisionCircle& StaticCircle() const
    {
        return *static_cast<StaticCollisionCircle*>(
            samples.collision.GetCollisionObject(samples.staticCircleHandle));
    }

    // Declared before the samples so that it is constructed first and destroyed last; the samples
    // live entirely inside the backend's scope.
    PAL::FakeBackendScope backend;
    ScriptSamples samples;
};

TEST_F(CollisionTablesTest, DynamicObjectSettings)
{
    Run("DynamicObject:SetZCollision(255) DynamicObject:SetCollisionType(true) "
        "DynamicObject:SetCanCollid(300, true) "
        "DynamicObject:SetPosition({ X = 1, Y = 2 }) DynamicObject:SetOrientation(45)");
    // A z of 255 is not stored as given: it comes back as 254.
    EXPECT_EQ(Dynamic().GetZCollision(), 254);
    EXPECT_EQ(Dynamic().GetCollisionType(), 1);
    // The index keeps its low byte: 300 - 256 = 44. The script check below reads 45 as well, to
    // show that only the named flag was switched on.
    EXPECT_TRUE(Dynamic().GetCanCollid(44));
    EXPECT_EQ(Dynamic().GetPosition(), Point2D(1, 2));
    EXPECT_EQ(Dynamic().GetOrientation(), 45.0f);
    EXPECT_EQ(Values("return DynamicObject:GetCanCollid(44), DynamicObject:GetCanCollid(45)"),
              (std::vector<std::string>{"true", "false"}));

    // The actor alone binds animation 0, frame 0.
    DynamicObject unbound;
    // This object is a local, so it dies at the end of the test while the global "unbound" still
    // names it; no script may use that global afterwards.
    unbound.PushToLua(state);
    SetGlobalFromTop("unbound");
    Run("unbound:AddCollisionData(CollisionActor)");
    EXPECT_EQ(unbound.GetCurrentFrame(), samples.frame);

    // A rectangle returned is a copy the script owns.
    Run("local r = DynamicObject:GetBoundingRectangle() r.top = 1000");
    // The script wrote 1000 into its copy, so the object's own top must still be the sample's 5.
    EXPECT_EQ(Dynamic().GetBoundingRectangle().top, 5.0f);
    // Leaving out the handle raises an error, whereas a handle that finds no object, 12345 below,
    // quietly gives a rectangle of zeros.
    EXPECT_NE(Error("CollisionEngine:GetCurrentObjectBoundingRectangle()"), "");
    EXPECT_EQ(Values("local r = CollisionEngine:GetObjectBoundingRectangle(12345) return r.top, r.right"),
              (std::vector<std::string>{"0", "0"}));
}

TEST_F(CollisionTablesTest, BuildingCollisionFrames)
{
    CollisionFrame& frame = *samples.frame;
    // The word picks the shape from the number and type of its arguments: two make a hot spot;
    // four make a segment when the second is a table and a circle when it is a number.
    Run("CollisionFrame:AddCollisionData({ X = 1, Y = 1 }, false)"                     // hot spot
        "CollisionFrame:AddCollisionData({ X = 0, Y = 0 }, { X = 1, Y = 0 }, 4, true)" // segment
        "CollisionFrame:AddCollisionData({ X = 0, Y = 0 }, 2, 5, false)"               // circle
        "CollisionFrame:AddCollisionData({ X = 0, Y = 0 }, 2, 5)");                    // three: nothing
    // The sample frame starts with one shape of each kind, so each accepted call brings its list
    // to 2, and a circle count of 2 also proves that the three-argument call added nothing.
    EXPECT_EQ(frame.hotSpots.size(), 2u);
    ASSERT_EQ(frame.lineSegments.size(), 2u);
    EXPECT_EQ(frame.lineSegments[1]->userId, 4u);
    ASSERT_EQ(frame.circles.size(), 2u);
    // In the circle form the second argument is the radius (2) and the third the user id (5).
    EXPECT_EQ(frame.circles[1]->circleNoFlip.radius, 2.0f);

    const ZemRect before = frame.rectangleHFlip;
    Core::PushValueToScript(state, ZemRect(4, 1, 3, 2), "ZemRect");
    SetGlobalFromTop("r");
    // A third argument makes the whole call a no-op, even though the first two would be valid by
    // themselves.
    Run("CollisionFrame:SetBoundingRectangle(r, true, 3)");
    EXPECT_EQ(frame.rectangleHFlip, before);
    Run("CollisionFrame:SetBoundingRectangle(r)"); // one argument: mirrored variants
    EXPECT_EQ(frame.rectangleNoFlip, ZemRect(4, 1, 3, 2));
    // Mirroring negates and swaps left and right. ZemRect takes top, left, right, bottom, so left
    // 1 and right 3 become left -3 and right -1, which keeps left below right; top and bottom
    // stay.
    EXPECT_EQ(frame.rectangleHFlip, ZemRect(4, -3, -1, 2));
    Run("CollisionFrame:SetBoundingRectangle(r, false)");
    // An explicit false stores the rectangle unmirrored in the flipped variant too, replacing the
    // -3 and -1 of the call before.
    EXPECT_EQ(frame.rectangleHFlip, ZemRect(4, 1, 3, 2));
}

TEST_F(CollisionTablesTest, EngineWordsByHandle)
{
    lua_pushnumber(state, samples.staticCircleHandle);
    SetGlobalFromTop("circleHandle");
    // Setting z returns a new handle with the same low 16 bits. The old dynamicHandle still
    // answers z 0 while the new one answers 7, so scripts must go on with the returned handle to
    // read z. The circle's 258 keeps its low byte, 258 - 256 = 2, and setting through 6600 returns
    // 0.
    const std::vector<std::string> z = Values(
        "local h = CollisionEngine:SetObjectZCollision(dynamicHandle, 7) "
        "local c = CollisionEngine:SetObjectZCollision(circleHandle, 258) "
        "return CollisionEngine:GetObjectZCollision(dynamicHandle), CollisionEngine:GetObjectZCollision(h), "
        "CollisionEngine:GetObjectZCollision(c), CollisionEngine:SetObjectZCollision(6600, 1), h % 65536 == "
        "dynamicHandle % 65536");
    EXPECT_EQ(z, (std::vector<std::string>{"0", "7", "2", "0", "true"}));
    // The lookup still goes through the old handle here: a changed z does not stop it from finding
    // the object.
    EXPECT_EQ(Dynamic().GetZCollision(), 7);
    EXPECT_EQ(StaticCircle().GetZ_Collision(), 2);

    // The sub-step cap keeps values from 2 up to 1000.
    for (const auto& [given, kept] : {std::pair{1, 20}, std::pair{5, 5}, std::pair{5000, 1000}})
    {
        Run("CollisionEngine:SetMaximumInterpolationValue(" + std::to_string(given) + ")");
        // A value of 1 lies under the range and gives 20, not the lower bound 2; 5 is kept, and
        // 5000 is cut to 1000.
        EXPECT_EQ(EngineState::GetMaximumInterpolationValue(), kept) << given;
    }

    // The second UpdateOnIdle call leaves out its flag, which counts as false and undoes the
    // first. The last call names a static circle, which a dynamic-object word ignores without
    // raising.
    Run("CollisionEngine:SetDynamicObjectCanCollid(dynamicHandle, 3, true) "
        "CollisionEngine:SetDynamicObjectUpdateOnIdle(dynamicHandle, true) "
        "CollisionEngine:SetDynamicObjectUpdateOnIdle(dynamicHandle) "
        "CollisionEngine:SetDynamicObjectCollisionThickness(dynamicHandle, 0.5) "
        "CollisionEngine:SetDynamicObjectCanCollid(circleHandle, 4, true)");
    EXPECT_TRUE(Dynamic().GetCanCollid(3));
    EXPECT_FALSE(Dynamic().GetUpdateOnIdle());
    EXPECT_EQ(Dynamic().GetCollisionThickness(), 0.5f);
    // Asked about a static circle, the dynamic-object getters answer false and 0 instead of
    // raising an error.
    EXPECT_EQ(Values("return CollisionEngine:GetDynamicObjectCanCollid(circleHandle, 4), "
                     "CollisionEngine:GetDynamicObjectCollisionThickness(circleHandle), "
                     "CollisionEngine:ObjectInCollision(dynamicHandle)"),
              (std::vector<std::string>{"false", "0", "false"}));
}

TEST_F(CollisionTablesTest, ShapesOfLayersAndFrames)
{
    // The number words answer 2 here although each list holds one shape, so they can't serve as
    // the length of the table. For layer 9, which has no shapes to give, the word returns no value
    // at all, neither nil nor an empty table; select('#') tells these apart.
    EXPECT_EQ(Values("local s = CollisionEngine:GetStaticLineSegments(0) "
                     "return #s, getmetatable(s[1]), CollisionEngine:GetStaticLineSegmentsNumber(0), "
                     "#CollisionLayer:GetCircles(), CollisionLayer:GetCirclesNumber(), "
                     "select('#', CollisionEngine:GetStaticCircles(9))"),
              (std::vector<std::string>{"1", "StaticCollisionLineSegment", "2", "1", "2", "0"}));
    // The first word hands out the frame's own circle records, with all their variants; the
    // "Current" word hands out plain Circle2D shapes instead. Hot spots arrive as point tables
    // with X and Y.
    EXPECT_EQ(
        Values(
            "local frameShapes = CollisionEngine:GetDynamicObjectCircles(dynamicHandle) "
            "local world = CollisionEngine:GetCurrentDynamicObjectCircles(dynamicHandle) "
            "local spots = DynamicObject:GetCurrentHotSpots() "
            "return getmetatable(frameShapes[1]), getmetatable(world[1]), world[1]:GetRadius(), spots[1].Y"),
        (std::vector<std::string>{"DynamicCollisionCircle", "Circle2D", "3", "2"}));

    // A shape property is the frame's own shape; assigning copies into it.
    Run("DynamicCollisionCircle.circleHFlip:SetRadius(5) "
        "DynamicCollisionLineSegment.lineSegmentVFlip = LineSegment2D "
        "StaticCollisionCircle.circle:SetRadius(9) "
        "DynamicCollisionHotSpot:SetHotSpotVFlip({ X = 6, Y = 7 })");
    // The scripts wrote through properties, so the changes must show in the C++ records themselves
    // and not just in what a script reads back.
    EXPECT_EQ(samples.frame->circles[0]->circleHFlip.radius, 5.0f);
    EXPECT_EQ(samples.frame->lineSegments[0]->lineSegmentVFlip.b, samples.segment.b);
    EXPECT_EQ(StaticCircle().GetCircle().radius, 9.0f);
    EXPECT_EQ(Values("return DynamicCollisionHotSpot:GetHotSpotVFlip().X"), (std::vector<std::string>{"6"}));
    // Only a shape of the property's own class can be assigned; a segment given to a circle raises
    // an error.
    EXPECT_NE(Error("DynamicCollisionCircle.circleNoFlip = LineSegment2D"), "");

    // Ids read back unsigned; z keeps its low byte.
    EXPECT_EQ(
        Values("StaticCollisionCircle:SetUserId(4294967295) StaticCollisionCircle:SetZCollision(257) "
               "DynamicCollisionCircle:SetUserId(-1) "
               "return StaticCollisionCircle:GetUserId(), StaticCollisionCircle:GetZ_Collision(), "
               "DynamicCollisionCircle:GetUserId(), StaticCollisionCircle:GetId()"),
        (std::vector<std::string>{"4294967295", "1", "4294967295", std::to_string(StaticCircle().GetId())}));
}

// ---- result tables

// Constructors that record the order in which the engine sets their keys.
const char* const kRecordingConstructors = R"lua(
  calls = 0
  local function Recorder(name)
    return function()
      calls = calls + 1
      local order = {}
      local fields = {}
      return setmetatable({}, {
        __newindex = function(t, k, v) order[#order + 1] = k fields[k] = v end,
        __index = function(t, k) if k == 'order' then return table.concat(order, ' ') end return fields[k] end,
      })
    end
  end
  for _, name in ipairs({ 'BRECT_C', 'CIR_C', 'LNS_C', 'DGEO_C', 'TMAP_C', 'TMAP_DATA', 'TMAP_DATA_BASE' }) do
    _G['Create' .. name] = Recorder(name)
  end
)lua";

class ResultTablesTest : public ScriptTest
{
protected:
    // Runs push on the record under protection, leaving the table in the global "result".
    template <class Record> int PushGlobal(int (*push)(lua_State*, const Record*), const Record* record)
    {
        // A lambda that captures something can't become a lua_CFunction, so the arguments and the
        // returned index travel in this struct, passed as the light userdata that lua_cpcall puts
        // at index 1.
        struct Call
        {
            int (*push)(lua_State*, const Record*);
            const Record* record;
            int index;
        } call{push, record, 0};
        // The push may run script constructors that raise. Outside a protected call such an error
        // would reach Lua's panic handler and end the process; here it becomes a status.
        const int status = lua_cpcall(
            state,
            [](lua_State* L)
            {
                auto* c = static_cast<Call*>(lua_touserdata(L, 1));
                c->index = c->push(L, c->record);
                if (c->index > 0)
                {
                    // lua_setfield pops the value it stores, so a copy is pushed first. An index
                    // of -1, the answer for a null record, skips this and leaves "result" as it
                    // was.
                    lua_pushvalue(L, c->index);
                    lua_setfield(L, LUA_GLOBALSINDEX, "result");
                }
                return 0;
            },
            &call);
        // The error message lies on top of the stack, so it has to be read before the stack is
        // cleared below.
        EXPECT_EQ(status, 0) << (status ? lua_tostring(state, -1) : "");
        lua_settop(state, 0);
        return call.index;
    }
};

TEST_F(ResultTablesTest, KeysAreSetInTheirFixedOrder)
{
    // The recorders keep values outside the table they return. That table stays empty, so
    // __newindex fires for each key set and the order string lists them in sequence.
    Run(kRecordingConstructors);
    BRECT_C rectangle;
    PushGlobal(&Script::PushBRECT_C, &rectangle);
    EXPECT_EQ(Values("return result.order"),
              (std::vector<std::string>{"id rectangleIntersection contactPosition contactOrientation"}));
    LNS_C segment;
    PushGlobal(&Script::PushLNS_C, &segment);
    EXPECT_EQ(Values("return result.order"),
              (std::vector<std::string>{
                  "id contactPosition contactOrientation penetrationDistance contactPoint normal "
                  "numberOfIntersectedPoints userId myLineSegmentUserId myCircleUserId"}));
    DGEO_C geometry;
    PushGlobal(&Script::PushDGEO_C, &geometry);
    EXPECT_EQ(Values("return result.order"),
              (std::vector<std::string>{
                  "id contactPosition contactOrientation penetrationDistance lineSegments circles "
                  "currentLineSegmentsNumber currentCirclesNumber deltaBuffer "
                  "buffer_LineSegments buffer_Circles"}));
    // Nested entries come from recorders of their own and are checked separately. A new entry
    // carries position, normal and zAngle after the five keys it shares with a static entry.
    TMAP_C tileMap;
    PushGlobal(&Script::PushTMAP_C, &tileMap);
    EXPECT_EQ(
        Values("return result.order, result.newEntries[1].order, result.staticEntries[1].order"),
        (std::vector<std::string>{"id contactPosition contactOrientation penetrationDistance deltaBuffer "
                                  "currentNewIdsNumber currentStaticIdsNumber buffer_NewIds buffer_StaticIds "
                                  "newEntries staticEntries",
                                  "id cellX cellY collisionSide hotSpotIndex position normal zAngle",
                                  "id cellX cellY collisionSide hotSpotIndex"}));
}

TEST_F(ResultTablesTest, MissingRecordsCallNoScript)
{
    Run(kRecordingConstructors);
    // The record type is spelled out because a template can't deduce it from nullptr. The call
    // counter then shows that a null record returns -1 before any constructor runs.
    EXPECT_EQ(PushGlobal<BRECT_C>(&Script::PushBRECT_C, nullptr), -1);
    EXPECT_EQ(PushGlobal<CIR_C>(&Script::PushCIR_C, nullptr), -1);
    EXPECT_EQ(PushGlobal<TMAP_DATA>(&Script::PushTMAP_DATA, nullptr), -1);
    EXPECT_EQ(Values("return calls"), (std::vector<std::string>{"0"}));
}

TEST_F(ResultTablesTest, ValuesOfTheRecords)
{
    DGEO_C geometry;
    geometry.id = EncodeCollisionHandle(9536, 255, 3); // above 2^31: read as signed
    // The buffer is made larger than the count in use: the table gets all 7 entries while
    // currentLineSegmentsNumber says 2, so scripts must bound their loops by that number.
    geometry.lineSegments.resize(7);
    geometry.buffer_LineSegments = 7;
    geometry.currentLineSegmentsNumber = 2;
    // User ids read back unsigned, as 4294967295, unlike the record's id above and the -5 below,
    // which stay signed.
    geometry.lineSegments[1].userId = 0xFFFFFFFFu;
    // Script arrays start at 1, so segment 1 and contact point 2 here are lineSegments[2] and
    // contactPoint[3] in the script.
    geometry.lineSegments[1].contactPoint[2] = Point2D(3, 4);
    geometry.lineSegments[1].myCircleUserId[3] = -5;
    PushGlobal(&Script::PushDGEO_C, &geometry);
    EXPECT_EQ(
        Values("local s = result.lineSegments[2] "
               "return #result.lineSegments, result.currentLineSegmentsNumber, #result.circles, result.id, "
               "s.userId, s.contactPoint[3].X, s.contactPoint[3].className, s.myCircleUserId[4], "
               "result.lineSegments[7].className"),
        (std::vector<std::string>{"7", "2", "5", std::to_string(static_cast<int32_t>(geometry.id)),
                                  "4294967295", "3", "Point2D", "-5", "LNS_C"}));

    BRECT_C rectangle;
    rectangle.rectangleIntersection = ZemRect(4, 1, 3, 2);
    PushGlobal(&Script::PushBRECT_C, &rectangle);
    // The rectangle answers to its four sides but has no className, unlike the point tables, which
    // are marked "Point2D".
    EXPECT_EQ(
        Values("local r = result.rectangleIntersection return r.top, r.left, r.right, r.bottom, r.className"),
        (std::vector<std::string>{"4", "1", "3", "2", "nil"}));
}
} // namespace
