// Collision records that a running game frees while its scripts hold them:
// after RemoveCollision, after the owner's Destroy, after a level switch and
// after the game's end, every word on a kept value raises a clear error; the
// collision-result words hand out their record even when a script
// constructor frees it, a record freed by the collector in the middle of a
// word is never touched, and a word given a record that it frees itself
// reads it first.
#include <gtest/gtest.h>
#include <lua.hpp>
#include <string>
#include <vector>

#include "foundation/pal/PAL_Window.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/objects/Zemira_GameObject.h"
#include "script/Script_ClassTable.h"
#include "tests/framework/support/LiveLevelScriptTest.h"
#include "tests/script/CollisionSamples.h"
#include "tests/support/FrameworkSamples.h"

namespace
{
using Strings = std::vector<std::string>;

// A code line and the error it must raise.
struct DeadRow
{
    const char* code;
    const char* error;
};

// The sample level and, on its layer, the plain object with the sample tile
// map as its collision object (its used cell (0, 0) under the sprite), a
// static circle, and two copies of the sprite beside it: "twin", whose circle
// crosses the sprite's, the wall, the static circle and the map's cell, and
// "boxed", which collides by rectangles.
class DeadRecordWordsTest : public FrameworkTest::LiveLevelScriptTest
{
protected:
    void SetUp() override
    {
        LiveLevelScriptTest::SetUp();
        AddCollidingNeighbours();
    }

    void AddCollidingNeighbours()
    {
        Zemira::Layer* layer = game->GetCurrentLevel()->GetLayer(0u);
        Zemira::GameObject* object = Sample<Zemira::GameObject>("object");
        ASSERT_NE(object, nullptr);
        object->SetPosition(-5.0f, -5.0f);
        object->AddCollision(CollisionSamples::MakeTileMap(), layer->GetCollisionId());
        Run("Layer:AddCollisionData({ X = 14, Y = 0 }, 3, 0, 9) "
            "twin = Sprite:Clone() twin:SetPosition(6, 0) Layer:AddGameObject(twin) "
            "boxed = Sprite:Clone() boxed:SetPosition(6, 6) "
            "boxed:GetCollisionObject():SetCollisionType(false) "
            "Layer:AddGameObject(boxed)");
        harness.RunFrames(2);
    }

    // Values of every kind, kept in the global "keep".
    void KeepValues()
    {
        Run("keep = { dynamic = Sprite:GetCollisionObject(), map = GameObject:GetTileMapCollisionObject(), "
            "layer = Layer:GetLayerCollision(), engine = Game:GetCollisionEngine(), "
            "actor = Game:GetCollisionAssets()[1] } "
            "keep.cell = keep.map:GetCell(0, 0) keep.tile = keep.cell.MyTile "
            "keep.circle = keep.layer:GetCircles()[1] keep.segment = keep.layer:GetLineSegments()[1] "
            "keep.circleGeometry = keep.circle:GetCircle() keep.frameCircle = keep.dynamic:GetCircles()[1]");
        EXPECT_EQ(Values("return keep.dynamic:GetCanCollid(0), keep.map:Width(), keep.cell:Id(), "
                         "keep.tile:CurrentId(), keep.circle:GetUserId(), keep.segment:GetUserId(), "
                         "keep.frameCircle:GetUserId(), keep.layer:GetCirclesNumber()"),
                  (Strings{"true", "30", "6", "6", "9", "5", "1", "2"}));
    }

    void ExpectGone(const std::vector<DeadRow>& rows)
    {
        for (const DeadRow& row : rows)
        {
            const std::string message = Error(row.code);
            EXPECT_NE(message.find(row.error), std::string::npos) << row.code << " raised: " << message;
        }
    }

    // Rows for the sprite's collision object and the object's tile map.
    static std::vector<DeadRow> ObjectRows()
    {
        return {
            {"keep.dynamic:GetBoundingRectangle()",
             "GetBoundingRectangle: the collision object no longer exists"},
            {"keep.dynamic:SetZCollision(7)", "SetZCollision: the collision object no longer exists"},
            {"keep.dynamic:GetCurrentCircles()", "GetCurrentCircles: the collision object no longer exists"},
            {"GameObject:AddCollision(keep.dynamic, 0)", "(the collision object no longer exists)"},
            {"keep.map:Width()", "Width: the tile map no longer exists"},
            {"keep.map:GetCell(0, 0)", "GetCell: the tile map no longer exists"},
            {"keep.cell:Id()", "Id: the tile map no longer exists"},
            {"return keep.cell.isUsed", "isUsed: the tile map no longer exists"},
            {"keep.tile:CurrentId()", "CurrentId: the tile map no longer exists"},
            {"keep.tile.isActivated = false", "isActivated: the tile map no longer exists"},
        };
    }
};

// The scripts the fault was reported with.
TEST_F(DeadRecordWordsTest, TheReportedScriptsRaiseInsteadOfUsingFreedRecords)
{
    EXPECT_EQ(Values("local real = CreateLNS_C "
                     "CreateLNS_C = function() Sprite:RemoveCollision() return real() end "
                     "local r = Sprite:GetCollidedLineSegmentData(0) "
                     "CreateLNS_C = real "
                     "return r.className, r.userId, Sprite:GetCollisionId()"),
              (Strings{"LNS_C", "5", "0"}));

    Run("d = twin:GetCollisionObject() twin:RemoveCollision()");
    EXPECT_EQ(Error("d:GetBoundingRectangle()"),
              "test:1: GetBoundingRectangle: the collision object no longer exists");
    EXPECT_EQ(Error("d:SetZCollision(7)"), "test:1: SetZCollision: the collision object no longer exists");

    Run("keep = Layer:GetLayerCollision() Game:GoToLevel(1)");
    harness.RunFrames(3);
    EXPECT_EQ(Error("keep:GetCirclesNumber()"),
              "test:1: GetCirclesNumber: the collision layer no longer exists");
}

TEST_F(DeadRecordWordsTest, AfterRemoveCollision)
{
    KeepValues();
    Run("Sprite:RemoveCollision() GameObject:RemoveCollision()");
    ExpectGone(ObjectRows());
    // The rest lives on.
    EXPECT_EQ(Values("return keep.circle:GetUserId(), keep.layer:GetCirclesNumber()"), (Strings{"9", "2"}));
}

// Destroy takes the object out of its layer at the next update, and its
// collision object with it.
TEST_F(DeadRecordWordsTest, AfterTheOwnersDestroy)
{
    KeepValues();
    Run("Sprite:Destroy() GameObject:Destroy()");
    harness.RunFrames(2);
    ExpectGone(ObjectRows());
}

TEST_F(DeadRecordWordsTest, AfterALevelSwitch)
{
    KeepValues();
    Run("Game:GoToLevel(1)");
    harness.RunFrames(3);
    std::vector<DeadRow> rows = ObjectRows();
    rows.insert(
        rows.end(),
        {
            {"keep.layer:GetCircles()", "GetCircles: the collision layer no longer exists"},
            {"keep.circle:GetUserId()", "GetUserId: the static circle no longer exists"},
            {"keep.circleGeometry:GetRadius()", "GetRadius: the static circle no longer exists"},
            {"keep.segment:SetZCollision(2)", "SetZCollision: the static line segment no longer exists"},
            {"keep.actor:AddCollisionAnimation(nil)",
             "AddCollisionAnimation: the collision actor no longer exists"},
            {"Game:AddCollisionAssets(keep.actor)", "(the collision actor no longer exists)"},
            {"keep.frameCircle:GetUserId()", "GetUserId: the frame circle no longer exists"},
        });
    ExpectGone(rows);
    // The engine itself stays the game's.
    EXPECT_EQ(Values("return keep.engine:GetStaticCirclesNumber(0) ~= nil"), Strings{"true"});
}

TEST_F(DeadRecordWordsTest, AfterTheGameEnds)
{
    KeepValues();
    Run("keep.network = Game:GetNetworkEngine()");
    ASSERT_EQ(Values("return keep.network:GetSessionPlayersNumber()"), Strings{"0"});
    game->Shutdown();
    ExpectGone({
        {"keep.network:GetSessionPlayersNumber()",
         "GetSessionPlayersNumber: the network engine no longer exists"},
        {"keep.engine:GetStaticCirclesNumber(0)",
         "GetStaticCirclesNumber: the collision engine no longer exists"},
        {"keep.layer:GetCirclesNumber()", "GetCirclesNumber: the collision layer no longer exists"},
        {"keep.dynamic:GetCanCollid(0)", "GetCanCollid: the collision object no longer exists"},
    });
}

// An actor the game holds already is not taken twice: it would be freed twice
// at the level switch.
TEST_F(DeadRecordWordsTest, AnAssetAddedAgainIsNotTakenTwice)
{
    const size_t count = game->GetCollisionAssets().size();
    Run("Game:AddCollisionAssets(Game:GetCollisionAssets()[1])");
    EXPECT_EQ(game->GetCollisionAssets().size(), count);
    Run("Game:GoToLevel(1)");
    harness.RunFrames(3);
}

// Each collision-result word with each script constructor freeing the
// collision objects of both parties on its first call: the table holds what
// the record held when the word began.
TEST_F(DeadRecordWordsTest, CollisionResultsSurviveConstructorsThatFreeTheirRecord)
{
    const char* const words[] = {
        "twin:GetCollidedLineSegmentData(0)",   "twin:GetCollidedCircleData(0)",
        "twin:GetCollidedTileMapData(0)",       "twin:GetCollidedSpriteData(0, true)",
        "twin:GetCollidedSpriteData(0, false)",
    };
    const char* const constructors[] = {
        "CreateBRECT_C", "CreateCIR_C",      "CreateLNS_C",          "CreateDGEO_C",
        "CreateTMAP_C",  "CreateTMAP_DATA",  "CreateTMAP_DATA_BASE", "CreatePoint",
        "CreateVector",  "CreateArrayTable", "CreateArrayTableVar",
    };
    ASSERT_EQ(
        Values("return twin:GetNumberOfCollidedLineSegments() > 0, twin:GetNumberOfCollidedCircles() > 0, "
               "twin:GetNumberOfCollidedTileMaps() > 0, twin:GetNumberOfCollidedSprites(true) > 0, "
               "twin:GetNumberOfCollidedSprites(false) > 0"),
        (Strings{"true", "true", "true", "true", "true"}));
    for (const char* word : words)
        for (const char* constructor : constructors)
        {
            SCOPED_TRACE(std::string(word) + " with " + constructor);
            const std::string describe = std::string("local r = ") + word +
                                         " return r.className, r.id, r.contactOrientation, "
                                         "r.contactPosition and r.contactPosition.X";
            const Strings expected = Values(describe);
            ASSERT_EQ(expected.size(), 4u);
            Run(std::string("saved = ") + constructor + " " + constructor +
                " = function(...) Sprite:RemoveCollision() twin:RemoveCollision() "
                "GameObject:RemoveCollision() return saved(...) end");
            EXPECT_EQ(Values(describe), expected);
            Run(std::string(constructor) + " = saved");
            // A fresh level with every collision back.
            Run("Game:RestartLevel()");
            harness.RunFrames(2);
            ::Test::FrameworkSamples::SetGlobals(state);
            AddCollidingNeighbours();
        }
}

// A sprite copy held only by the script: its collision object goes when the
// collector finalises the copy, at the k-th collection inside a word on that
// collision object (every allocation runs a whole collection meanwhile).
TEST_F(DeadRecordWordsTest, ACollisionObjectWhoseOwnerIsCollectedInTheMiddleOfAWord)
{
    Run("function Arm(k) "
        "  local proxy = newproxy(true) "
        "  getmetatable(proxy).__gc = function() if k <= 1 then holder = nil else Arm(k - 1) end end "
        "end");
    const char* const uses[] = {
        "d:GetCurrentCircles()",
        "d:GetCircles()",
        "d:GetBoundingRectangle()",
        "d:GetCurrentHotSpot(0)",
        "d:SetPosition({ X = 1, Y = 1 })",
        "d:GetCurrentBoundingRectangle()",
        "Game:GetCollisionEngine():GetCurrentDynamicObjectCircles(h)",
    };
    for (const char* use : uses)
        for (int k = 1; k <= 4; ++k)
        {
            SCOPED_TRACE(std::string(use) + " at collection " + std::to_string(k));
            Run("holder = { sprite = Sprite:Clone() } d = holder.sprite:GetCollisionObject() "
                "h = holder.sprite:GetCollisionId()");
            harness.RunFrames(1);
            Error("collectgarbage('setpause', 0) collectgarbage('setstepmul', 0) Arm(" + std::to_string(k) +
                  ") " + use);
            Run("collectgarbage('setpause', 200) collectgarbage('setstepmul', 200) holder = nil "
                "collectgarbage() collectgarbage()");
            EXPECT_NE(Error("d:GetBoundingRectangle()").find("no longer exists"), std::string::npos);
        }
}

// A sprite's own hooks free its collision object and then use what they
// kept; a constructor called inside one of its words destroys the sprite.
TEST_F(DeadRecordWordsTest, HooksThatFreeTheirObjectsCollisionGetErrorsFromWhatTheyKept)
{
    Run("hookErrors = {}");
    const std::string name = WriteScript("dead_records.lua", R"lua(
        local function try(f)
            local ok, e = pcall(f)
            hookErrors[#hookErrors + 1] = ok and "ok" or e
        end
        function Update(dt)
            local d = self:GetCollisionObject()
            self:RemoveCollision()
            try(function() d:GetBoundingRectangle() end)
            local real = CreatePoint
            CreatePoint = function() self:Destroy() return real() end
            try(function() self:GetPosition() end)
            CreatePoint = real
        end
    )lua");
    Zemira::Sprite* sprite = Sample<Zemira::Sprite>("sprite");
    ASSERT_NE(sprite, nullptr);
    sprite->SetScriptFileName(name);
    sprite->SetScriptEnabled(true);
    sprite->RunScript(false);
    harness.RunFrames(3);
    EXPECT_TRUE(sprite->IsDestroyed());
    const Strings errors = Values("return hookErrors[1], hookErrors[2]");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("GetBoundingRectangle: the collision object no longer exists"),
              std::string::npos)
        << errors[0];
    EXPECT_EQ(errors[1], "ok");
}

// AddCollision removes the collision object the object had before it adds
// the copy of the one given: given its own, it copies it first.
TEST_F(DeadRecordWordsTest, AnObjectGivenItsOwnCollisionObjectTakesACopyOfIt)
{
    const char* const describe = "local d = Sprite:GetCollisionObject() "
                                 "return Sprite:GetCollisionId() ~= 0, d:GetCanCollid(0), #d:GetCircles(), "
                                 "d:GetCircles()[1]:GetUserId()";
    const Strings before = Values(describe);
    ASSERT_EQ(before, (Strings{"true", "true", "1", "1"}));
    Run("own = Sprite:GetCollisionObject() Sprite:AddCollision(own, Layer:GetCollisionId())");
    EXPECT_EQ(Error("own:GetCanCollid(0)"), "test:1: GetCanCollid: the collision object no longer exists");
    EXPECT_EQ(Values(describe), before);
    // The copy collides as the object it was made from.
    harness.RunFrames(2);
    EXPECT_EQ(
        Values("return Sprite:GetCollisionObject():GetBoundingRectangle().right, "
               "Sprite:GetNumberOfCollidedSprites(true) > 0, Sprite:GetNumberOfCollidedLineSegments() > 0"),
        (Strings{"8", "true", "true"}));
}

// Every word of the framework's tables given records that the word itself
// may free or replace, fetched afresh for each call: the subject's own
// collision object, a circle of its frame and its mass properties, the
// plain object's tile map with a cell and a tile, the layer's collision
// layer with its static shapes, and the game's collision actor. A game
// object subject is a fresh copy for each word, with a collision object and
// a body. Each call either works or raises; the sanitizers watch the rest.
TEST_F(DeadRecordWordsTest, EveryWordGivenRecordsItMayFreeReadsThemFirst)
{
    Run(R"lua(
        local objectClasses = { Sprite = true, Text = true, Sound = true, Camera = true, ParticleSystem = true }
        -- The plain object's words run on a sprite's copy.
        function Subject(className)
            local s
            if className == 'GameObject' then
                s = Sprite:Clone()
            elseif objectClasses[className] then
                s = _G[className]:Clone()
            else
                return _G[className]
            end
            if s:GetCollisionId() == 0 then s:AddCollision(Sprite:GetCollisionObject(), Layer:GetCollisionId()) end
            if s:GetPhysicsId() == 0 then s:AddPhysicalProperties(Sprite:GetMassProperties(), 0) end
            return s
        end
        -- Another's records stand in for those a subject does not have.
        function Records(s)
            local r = {}
            local owns = s.GetCollisionId and s:GetCollisionId() ~= 0
            r.own = owns and s:GetCollisionObject() or Sprite:GetCollisionObject()
            r.mass = s.GetPhysicsId and s:GetPhysicsId() ~= 0 and s:GetMassProperties() or Sprite:GetMassProperties()
            r.frameCircle = r.own:GetCircles()[1]
            r.map = GameObject:GetTileMapCollisionObject()
            r.cell = r.map and r.map:GetCell(0, 0)
            r.tile = r.cell and r.cell.MyTile
            r.layer = Layer:GetLayerCollision()
            r.circle = r.layer:GetCircles()[1]
            r.segment = r.layer:GetLineSegments()[1]
            r.actor = Game:GetCollisionAssets()[1]
            return r
        end
        local argumentLists = {
            function(r) return r.own, Layer:GetCollisionId() end,
            function(r) return r.own end,
            function(r) return r.map, 0 end,
            function(r) return r.actor, 0, 0 end,
            function(r) return r.mass, 0 end,
            function(r) return r.frameCircle, r.cell, r.tile end,
            function(r) return r.layer, r.circle, r.segment end,
        }
        function CallEveryWord(className, words)
            local calls = 0
            for _, word in ipairs(words) do
                local s = Subject(className)
                local f = _G[className][word]
                for _, arguments in ipairs(argumentLists) do
                    local ok, r = pcall(Records, s)
                    if ok then pcall(f, s, arguments(r)) calls = calls + 1 end
                end
            end
            return calls
        end
    )lua");
    for (const std::string& className : ::Test::FrameworkSamples::ClassNames())
    {
        SCOPED_TRACE(className);
        const Script::ScriptClass* scriptClass = Script::FindScriptClass(className.c_str());
        ASSERT_NE(scriptClass, nullptr);
        lua_newtable(state);
        int count = 0;
        for (const Script::ScriptClass* c = scriptClass; c;
             c = c->baseName ? Script::FindScriptClass(c->baseName) : nullptr)
            for (const Script::ScriptMethodEntry* word = c->methods; word && word->name; ++word)
            {
                lua_pushstring(state, word->name);
                lua_rawseti(state, -2, ++count);
            }
        SetGlobalFromTop("words");
        EXPECT_EQ(Values("return CallEveryWord('" + className + "', words)"),
                  Strings{std::to_string(count * 7)});
        // "Exit" asked the run loop to end; the next class gets a fresh level.
        Run("collectgarbage()");
        PAL::DiscardPendingMessages();
        harness.ReleaseAllKeys();
        game->RestartLevel();
        ASSERT_EQ(harness.RunFrames(2), 2);
        ::Test::FrameworkSamples::SetGlobals(state);
        AddCollidingNeighbours();
    }
}
} // namespace
