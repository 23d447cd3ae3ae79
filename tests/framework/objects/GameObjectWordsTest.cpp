// The game-object words on a live level: points, vectors and colours as
// tables, which metatable an object comes back with, integers from script
// numbers, the body and the collision results, and "Clone".
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_Layer.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "tests/framework/support/LiveLevelScriptTest.h"

namespace
{
using Strings = std::vector<std::string>;

class GameObjectWordsTest : public FrameworkTest::LiveLevelScriptTest
{
protected:
    void ExpectRows(const std::vector<std::pair<std::string, Strings>>& rows)
    {
        for (const auto& [code, expected] : rows)
            EXPECT_EQ(Values(code), expected) << code;
    }
};

TEST_F(GameObjectWordsTest, PointsVectorsAndColoursCrossAsTables)
{
    ExpectRows({
        {"Sprite:SetPosition({ X = 3, Y = 4 }) return Sprite:GetPositionX(), Sprite:GetPositionY()",
         {"3", "4"}},
        {"Sprite:SetPosition(5, 6) return Sprite:GetPositionX(), Sprite:GetPositionY()", {"5", "6"}},
        {"Sprite:SetPosition(7) return Sprite:GetPositionX()", {"5"}},
        {"local p = Sprite:GetPosition() return p.className, p.X, p.Y", {"Point2D", "5", "6"}},
        {"Sprite:SetScale(2, 3) local v = Sprite:GetScale() return v.className, v.X, v.Y",
         {"Vector2D", "2", "3"}},
        {"Sprite:SetScaleY(4) return Sprite:GetScaleX(), Sprite:GetScaleY()", {"2", "4"}},
        {"Sprite:SetModulationColor({ R = 1, G = 0.5, B = 0.25, A = 0.5 }) "
         "local c = Sprite:GetModulationColor() return c.className, c.R, c.G, c.B, c.A",
         {"Color", "1", "0.5", "0.25", "0.5"}},
        // A table word reads its fields from its last argument.
        {"Sprite:SetModulationColor({}, { R = 0.25, G = 0, B = 0, A = 1 }) return Sprite:GetModulationR()",
         {"0.25"}},
        {"Sprite:SetModulationColor(7) return Sprite:GetModulationR()", {"0.25"}},
        {"Sprite:SetDirection({ X = 0, Y = 2 }) return math.floor(Sprite:GetRotationAngle() + 0.5)", {"90"}},
        {"local d = Sprite:GetDirection() return d.className, math.floor(d.Y * 1000 + 0.5)",
         {"Vector2D", "1000"}},
        {"Sprite:SetCenter({ X = 1, Y = 2 }) Sprite:SetCenterX(5) local c = Sprite:GetCenter() return c.X, "
         "c.Y",
         {"5", "2"}},
        {"Sprite:SetCenter(1, 2) return Sprite:GetCenterX()", {"5"}},
    });
    EXPECT_NE(Error("Sprite:SetPosition({ X = 'x' })"), "");
    EXPECT_NE(Error("Sprite:SetPositionX('left')"), "");
}

// GetMount hands any mounted object over as a "GameObject"; the support, the
// layer and collided objects come with their own class's table.
TEST_F(GameObjectWordsTest, MountsAndSupportsComeBackWithTheirTables)
{
    ExpectRows({
        {"rider = Sprite:Clone() Sprite:Mount(rider) Sprite:Mount(GameObject) "
         "return getmetatable(Sprite:GetMount(0)), getmetatable(Sprite:GetMount(1)), Sprite:GetMountsCount()",
         {"GameObject", "GameObject", "2"}},
        {"return getmetatable(rider:GetMountSupport()), rider:IsMounted(), Text:GetMountSupport(), "
         "Text:IsMounted()",
         {"Sprite", "true", "nil", "false"}},
        {"return Sprite:GetMount(2)", {}},
        {"return Sprite:GetMount(-1)", {}},
        {"rider:Mount(Sprite) return Sprite:IsMounted()", {"false"}},
        {"return getmetatable(Sprite:GetLayer()), Sprite:GetLayer():GetName()", {"Layer", "samples"}},
        {"return getmetatable(rider:GetLayer())", {"Layer"}},
        {"Sprite:UnMount(rider) return rider:IsMounted(), Sprite:GetMountsCount()", {"false", "1"}},
    });
    EXPECT_NE(Error("return rider:GetLayer():GetName()"), "") << "a clone belongs to no layer";
}

// Integers come from script numbers by truncation toward zero, NaN as 0 and
// out-of-range values wrapped, never by an undefined conversion.
TEST_F(GameObjectWordsTest, IntegersFromScriptNumbersGoThroughTheSafeConversion)
{
    ExpectRows({
        {"return Level:GetLayer(0.9):GetName(), Level:GetLayer(0 / 0):GetName()", {"samples", "samples"}},
        {"return Level:GetLayer(-1)", {}},
        {"return Level:GetLayer(1.5)", {}},
        {"return Level:GetLayer(4294967296):GetName()", {"samples"}},
        {"Viewport:SetPosition(10.9, -3.7) return Viewport:Get()", {"10", "-3", "320", "240"}},
        {"Viewport:SetPosition({ X = -0.5, Y = 2.5 }) return Viewport:GetPositionX(), "
         "Viewport:GetPositionY()",
         {"0", "2"}},
        {"Viewport:SetWidth(-5) Viewport:SetHeight(1e300) return Viewport:GetWidth(), Viewport:GetHeight() "
         ">= 0",
         {"0", "true"}},
        {"Sprite:SetCurrentAnimationIndex(0 / 0) Sprite:SetCurrentFrameIndex(1.99) "
         "return Sprite:GetCurrentAnimationIndex(), Sprite:GetCurrentFrameIndex()",
         {"0", "1"}},
        {"Sprite:SetCurrentFrameIndex(-1) return Sprite:GetCurrentFrameIndex()", {"1"}},
    });
    // A collision z keeps the low byte of the truncated number.
    ExpectRows({
        {"Layer:AddCollisionData({ X = 0, Y = 90 }, 2, 300, 9) Layer:AddCollisionData({ X = 0, Y = 95 }, 2, "
         "2.9) "
         "local circles = Layer:GetLayerCollision():GetCircles() "
         "return circles[#circles - 1]:GetZ_Collision(), circles[#circles - 1]:GetUserId(), "
         "circles[#circles]:GetZ_Collision(), circles[#circles]:GetUserId()",
         {"44", "9", "2", "0"}},
    });
}

// The body's words: a vector in, numbers and vectors out, nothing (or 0)
// once the body is gone, and a copy of its mass properties to make another.
TEST_F(GameObjectWordsTest, TheBodyIsDrivenThroughVectorsAndItsMassProperties)
{
    ExpectRows({
        {"return Sprite:SetVelocity({ X = 3, Y = 4 }), Sprite:GetSpeed()", {"true", "5"}},
        {"local d = Sprite:GetVelocityDirection() return d.className, math.floor(d.X * 1000 + 0.5), "
         "math.floor(d.Y * 1000 + 0.5)",
         {"Vector2D", "600", "800"}},
        {"Sprite:SetSpeed(10) local v = Sprite:GetVelocity() return v.X, v.Y", {"6", "8"}},
        {"return Sprite:SetAngularVelocity(90), Sprite:GetAngularVelocity()", {"true", "90"}},
        {"mass = Sprite:GetMassProperties() return getmetatable(mass), mass:GetMass()",
         {"MassProperties", "1"}},
        {"return Sprite:RemovePhysicalProperties(), Sprite:RemovePhysicalProperties()", {"true", "false"}},
        {"return Sprite:GetVelocity()", {}},
        {"return Sprite:GetCenterOfMass()", {}},
        {"return Sprite:GetMassProperties()", {}},
        {"return Sprite:GetSpeed(), Sprite:GetAngularVelocity(), Sprite:SetSpeed(2)", {"0", "0", "false"}},
        {"return Sprite:AddPhysicalProperties(mass, 0), Sprite:AddPhysicalProperties(mass, 0)",
         {"true", "false"}},
        {"return Sprite:AddPhysicalProperties(Sprite, 0)", {}},
    });
}

// The sprite's circle (user id 1) overlaps the wall (user id 5) from the
// first update on.
TEST_F(GameObjectWordsTest, CollisionResultsComeAsCountsTestsAndRecordTables)
{
    ExpectRows({
        {"return Sprite:ObjectInCollision(), Sprite:GetNumberOfCollidedLineSegments() > 0", {"true", "true"}},
        {"return Sprite:IsCollidedWithLineSegment(5), Sprite:IsCollidedWithLineSegment(6)",
         {"true", "false"}},
        {"return Sprite:IsMyCircleCollided(1), Sprite:IsMyCircleCollided(1, 5), Sprite:IsMyCircleCollided(1, "
         "6)",
         {"true", "true", "false"}},
        {"return Sprite:IsMyLineSegmentCollided(1)", {"false"}},
        {"local r = Sprite:GetCollidedLineSegmentData(0) return r.className, r.userId", {"LNS_C", "5"}},
        {"return Sprite:GetCollidedLineSegmentData(99)", {}},
        {"return Sprite:GetCollidedCircleData(0)", {}},
        {"return Sprite:GetCollidedTileMap(0)", {}},
        {"return Sprite:GetNumberOfCollidedSprites(true), Sprite:GetNumberOfCollidedSprites()", {"0"}},
        {"return #Sprite:GetTileMapStaticEntries_UsingHotSpot(-1, -1, -1, -1, 0, 0)", {"0"}},
        {"return Sprite:GetTileMapStaticEntries_UsingHotSpot(-1, -1, -1, -1, 0)", {}},
        {"return GameObject:ObjectInCollision(), GameObject:GetCollisionId()", {"false", "0"}},
    });
}

// The engine keeps a copy of the dynamic object a script hands over (the
// original may be another object's); a second one replaces the first.
TEST_F(GameObjectWordsTest, AddCollisionStoresACopyInPlaceOfTheObjectsOwn)
{
    const Collision2D::CollisionLayer* layer =
        game->GetCollisionEngine()->GetLayer(game->GetCurrentLevel()->GetLayer(0u)->GetCollisionId());
    const auto present = [layer]
    {
        int count = 0;
        for (int32_t slot = 0; slot < layer->GetDynamicObjectSlots().count; ++slot)
            count += layer->GetDynamicObject(slot) ? 1 : 0;
        return count;
    };
    const int before = present();
    const Zemira::GameObject* object = Sample<Zemira::GameObject>("object");
    const Zemira::Sprite* sprite = Sample<Zemira::Sprite>("sprite");
    for (int round = 0; round < 2; ++round)
    {
        Run("GameObject:AddCollision(Sprite:GetCollisionObject(), Layer:GetCollisionId())");
        ASSERT_NE(object->GetCollisionObject(), nullptr);
        EXPECT_NE(object->GetCollisionObject(), sprite->GetCollisionObject());
        EXPECT_EQ(sprite->GetCollisionObject()->GetOwner(), sprite);
        EXPECT_EQ(object->GetCollisionObject()->GetOwner(), object);
        EXPECT_EQ(present(), before + 1);
    }
    harness.RunFrames(2);
    // The copy takes part as the object's own: it meets the wall.
    EXPECT_EQ(Values("return GameObject:IsCollidedWithLineSegment(5)"), (Strings{"true"}));
}

// "Clone" hands back a copy in no layer; a copy of a scripted sprite has a
// script of its own, started from its source's chunk without "Constructor",
// with itself as "self" and copies of the source's managed objects.
TEST_F(GameObjectWordsTest, CloneStartsTheCopysScriptWithoutItsConstructor)
{
    auto* sprite = Sample<Zemira::Sprite>("sprite");
    sprite->SetScriptFileName(WriteScript("clone.lua", R"lua(
      function Constructor() constructed = true self:AddManagedObject(Text:Clone(), "caption") end
      function Who() return self:GetID(), constructed, caption ~= nil end
    )lua"));
    sprite->SetScriptEnabled(true);
    sprite->RunScript(false);
    ExpectRows({
        {"copy = Sprite:Clone() return getmetatable(copy), copy:GetID() ~= Sprite:GetID()",
         {"Sprite", "true"}},
        {"local id, constructed, caption = copy:ObjectFunction('Who', 3) return id == copy:GetID(), "
         "constructed, "
         "caption",
         {"true", "nil", "true"}},
        {"local id, constructed = Sprite:ObjectFunction('Who', 2) return id == Sprite:GetID(), constructed",
         {"true", "true"}},
        {"plain = Text:Clone() return plain:ObjectFunction('Who', 1)", {}},
    });
    EXPECT_EQ(sprite->GetManagedObjects().GetCount(), 1u);
}

// A viewport holds the camera a script gives it, also one that nothing else
// keeps.
TEST_F(GameObjectWordsTest, AViewportKeepsTheCameraAScriptGaveIt)
{
    Run("Viewport:SetCamera(Camera:Clone()) Viewport:SetCamera(Sprite) collectgarbage()");
    EXPECT_EQ(harness.RunFrames(2), 2);
    EXPECT_EQ(Values("local c = Viewport:GetCamera() return getmetatable(c), c:GetID() ~= Camera:GetID()"),
              (Strings{"Camera", "true"}));
}
} // namespace
