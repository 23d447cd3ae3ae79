// The bodies of the copies a "Constructor" run as a save game is read makes
// and keeps to itself: a copy of one of the file's objects takes a copy of
// its source's body once the file's physics world is read, placed and turned
// as the copy is; a copy of an object that has a body of its own copies it
// at once, as it moves.
#include <gtest/gtest.h>

#include <string>

#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"
#include "tests/framework/saves/ReadOnceSaveGameTestSupport.h"

namespace ReadOnceSaveGame
{
namespace
{
// A level script that copies its own template (as a file is read, the
// file's, whose body comes after the level), turns the copy and keeps it
// only in a global.
const char* const kTurnsACopy = R"lua(
  function Constructor()
    turned = self:GetGameObjectsByName("template")[1]:Clone()
    turned:SetName("turned")
    turned:SetPosition(40, -10)
    turned:SetRotationAngle(30)
  end
)lua";
// A level script that copies the template, found through the game (as a
// file is read, the running game's) or among its own objects (ItsOwn), sets
// the copy moving and copies that copy; both kept only in globals.
const char* const kCopiesAMovingCopy = R"lua(
  function Constructor()
    local level = Game:GetCurrentLevel()
    if ItsOwn then level = self end
    first = level:GetGameObjectsByName("template")[1]:Clone()
    first:SetName("first")
    first:SetPosition(-40, 0)
    first:SetVelocity({X = 6, Y = -2})
    second = first:Clone()
    second:SetName("second")
    second:SetPosition(-40, 30)
  end
)lua";
} // namespace

class ReadCopyBodiesTest : public ReadOnceSaveGameFixture
{
protected:
    void SetUp() override
    {
        ReadOnceSaveGameFixture::SetUp();
        WriteScript("turns_a_copy.lua", kTurnsACopy);
        WriteScript("copies_a_moving_copy.lua", kCopiesAMovingCopy);
    }

    void TearDown() override
    {
        Run("_G.ItsOwn = nil");
        ReadOnceSaveGameFixture::TearDown();
    }

    const Physics2D::RigidBody* BodyOf(const Zemira::GameObject* object) const
    {
        return object ? game->GetPhysicsEngine()->GetRigidBody(object->GetPhysicsId()) : nullptr;
    }

    Math::Vector2D VelocityOf(const Zemira::GameObject* object) const
    {
        Math::Vector2D velocity;
        EXPECT_TRUE(object && object->GetVelocity(velocity)) << "no body to move";
        return velocity;
    }
};

// A copy of the file's template, turned 30 degrees and kept in a global:
// after each load its body is turned 30 degrees as the copy is (not as the
// template's body is), and stays so as the game steps.
TEST_F(ReadCopyBodiesTest, ACopyAwaitingItsBodyTakesItTurnedAsTheCopyIs)
{
    StartLevelScript("turns_a_copy.lua");
    ASSERT_NE(LevelGlobal("turned"), nullptr);
    ASSERT_EQ(Named("template")->GetRotationAngle(), 0.0f);
    LoadAgainAndAgain(
        [this]
        {
            const Zemira::GameObject* turned = LevelGlobal("turned");
            ExpectWholeWhereItIs(turned);
            const Physics2D::RigidBody* body = BodyOf(turned);
            ASSERT_NE(body, nullptr);
            EXPECT_FLOAT_EQ(body->GetOrientation(), 30.0f);
            EXPECT_FLOAT_EQ(turned->GetRotationAngle(), 30.0f);
            ExpectEveryPartOwned({LevelGlobal("turned")});
        });
}

// A copy set moving, then copied, both kept in globals: after each load the
// second has a body of its own that moves as fast as the first's. Made of
// the running game's template, the first has its body as the file is read
// and the second copies it at once; made of the file's, the first awaits its
// body, and so does the second (the template moves, so that both bodies
// take its speed). A refused read leaves the running game as it was.
TEST_F(ReadCopyBodiesTest, ACopyOfACopyMovesAsFastAsItsSource)
{
    for (const bool itsOwn : {false, true})
    {
        SCOPED_TRACE(itsOwn ? "the file's template" : "the template found through the game");
        Run(itsOwn ? "ItsOwn = true" : "ItsOwn = nil");
        auto start = [this]
        {
            StartLevel();
            ASSERT_TRUE(Named("template")->SetVelocity(Math::Vector2D(-3.0f, 1.0f)));
            game->GetCurrentLevel()->SetScriptFile("copies_a_moving_copy.lua");
            game->GetCurrentLevel()->RunScript();
            harness.RunFrames(1);
        };
        start();
        const Math::Vector2D speed = VelocityOf(LevelGlobal("second"));
        ASSERT_EQ(speed.x, 6.0f);
        ASSERT_EQ(speed.y, -2.0f);
        const size_t bodies = BodyCount();
        ExpectRefusedLoadsLeaveTheGameAsItWas(start);
        LoadAgainAndAgain(
            [this, itsOwn, bodies]
            {
                Zemira::GameObject* first = LevelGlobal("first");
                Zemira::GameObject* second = LevelGlobal("second");
                ExpectOwnShapeAndBody(first);
                ExpectOwnShapeAndBody(second);
                ASSERT_NE(BodyOf(first), BodyOf(second));
                const Math::Vector2D from = VelocityOf(first);
                const Math::Vector2D copied = VelocityOf(second);
                EXPECT_EQ(copied.x, from.x);
                EXPECT_EQ(copied.y, from.y);
                if (!itsOwn)
                {
                    EXPECT_EQ(from.x, 6.0f);
                    EXPECT_EQ(from.y, -2.0f);
                }
                ExpectEveryPartOwned({first, second});
                EXPECT_EQ(BodyCount(), bodies);
            });
    }
}
} // namespace ReadOnceSaveGame
