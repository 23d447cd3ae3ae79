// A save game's rider in no layer and in no holder's list comes back only
// while something besides the read holds it (a script's value): one that
// nothing would hold once the read ends is refused with the whole file, and
// the running game goes on as it was; one that another part of the file
// holds to the read's end (the active camera) goes with the read, and nothing
// names it afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/framework/saves/ReadOnceSaveGameTestSupport.h"

namespace ReadOnceSaveGame
{
namespace
{
// A level script that mounts a copy of its template on the player (or on a
// copy it hands over, OnACarrier) and keeps it in a global; or a copy of the
// camera the game hears through (AnEye). With LetGo set it makes no rider: a
// game whose script no longer holds what its save carries.
const char* const kKeepsRiders = R"lua(
  function Constructor()
    local template = self:GetGameObjectsByName("template")[1]
    local support = self:GetGameObjectsByName("player")[1]
    if OnACarrier then
      support = template:Clone()
      support:SetName("carrier")
      self:AddManagedObject(support, "carrier")
    end
    if LetGo then return end
    if AnEye then
      rider = self:GetGameObjectsByName("camera")[1]:Clone()
      rider:MakeActiveListener()
    else
      rider = template:Clone()
    end
    rider:SetName("rider")
    support:Mount(rider)
  end
)lua";
} // namespace

class LoadedRidersTest : public ReadOnceSaveGameFixture
{
protected:
    void SetUp() override
    {
        ReadOnceSaveGameFixture::SetUp();
        WriteScript("keeps_riders.lua", kKeepsRiders);
    }

    void TearDown() override
    {
        Run("_G.OnACarrier = nil _G.AnEye = nil _G.LetGo = nil");
        ReadOnceSaveGameFixture::TearDown();
    }
};

// A save whose rider a script kept, loaded while the script keeps it no more
// (a rider of the player, or of a copy the level's script hands over): the
// load is refused and leaves the running game as it was, at every try; once
// the script keeps it again the same save loads with the rider mounted.
TEST_F(LoadedRidersTest, ARiderNothingWouldHoldAfterTheReadIsRefused)
{
    for (const bool onACarrier : {false, true})
    {
        SCOPED_TRACE(onACarrier ? "a rider of a handed-over carrier" : "a rider of the player");
        Run(onACarrier ? "OnACarrier = true LetGo = nil" : "OnACarrier = nil LetGo = nil");
        auto support = [this, onACarrier]
        { return onACarrier ? HeldAt(game->GetCurrentLevel()->GetManagedObjects(), 0) : Named("player"); };
        StartLevelScript("keeps_riders.lua");
        ASSERT_NE(LevelGlobal("rider"), nullptr);
        ASSERT_EQ(LevelGlobal("rider")->GetMountSupport(), support());
        const std::string saved = Saved();
        Run("LetGo = true");
        StartLevelScript("keeps_riders.lua");
        const std::string before = ::Test::WholeGameState(*game);
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            EXPECT_FALSE(Load(saved)) << "a rider nothing holds was taken";
            const std::string after = ::Test::WholeGameState(*game);
            ASSERT_TRUE(after == before) << ::Test::FirstStateDifference(after, before);
        }
        Run("LetGo = nil");
        ASSERT_TRUE(Load(saved));
        harness.RunFrames(1);
        Zemira::GameObject* rider = LevelGlobal("rider");
        ASSERT_NE(rider, nullptr);
        ASSERT_NE(support(), nullptr);
        EXPECT_EQ(rider->GetMountSupport(), support());
        EXPECT_EQ(support()->GetMounts(), std::vector<Zemira::GameObject*>{rider});
        ExpectEveryPartOwned({rider});
    }
}

// A camera riding on the player that the game hears through, saved while a
// script kept it and loaded while none does: the file names it as the
// active camera too, which holds it until the read's end, so the load is
// taken; then it goes, and neither the player nor the game names it as the
// game plays on.
TEST_F(LoadedRidersTest, ARiderOnlyTheActiveCameraNamesGoesWithTheRead)
{
    Run("AnEye = true LetGo = nil");
    StartLevelScript("keeps_riders.lua");
    ASSERT_NE(LevelGlobal("rider"), nullptr);
    ASSERT_EQ(Zemira::Camera::GetActiveListener(), LevelGlobal("rider"));
    const std::string saved = Saved();
    Run("LetGo = true");
    StartLevelScript("keeps_riders.lua");
    ASSERT_TRUE(Load(saved));
    EXPECT_EQ(LevelGlobal("rider"), nullptr);
    EXPECT_TRUE(Named("player")->GetMounts().empty());
    EXPECT_EQ(Zemira::Camera::GetActiveListener(), nullptr);
    Named("player")->SetPosition(Math::Point2D(12.0f, -7.0f));
    harness.RunFrames(2);
    ExpectEveryPartOwned();
    EXPECT_TRUE(Load(Saved()));
}
} // namespace ReadOnceSaveGame
