// An object that takes over another's running script (as the object a save
// game names in the place of one a "Constructor" handed over does) takes the
// script's state with it.
#include <gtest/gtest.h>

#include <string>

#include "framework/objects/Zemira_ScriptWords.h"
#include "tests/framework/saves/ReadOnceSaveGameTestSupport.h"

namespace ReadOnceSaveGame
{
class ScriptTakeOverTest : public ReadOnceSaveGameFixture
{
protected:
    void TearDown() override
    {
        Run("donor = nil");
        ReadOnceSaveGameFixture::TearDown();
    }
};

// A sprite of the level's layer takes over the script a copy of the scripted
// spawner template runs, whose "Constructor" handed over a copy of the
// template: the script is constructed in its new object as it was in the
// old, so the sprite's next save carries the copy's record, and a load gives
// the sprite its running script and its copy back.
TEST_F(ScriptTakeOverTest, ATakenOverScriptStaysConstructedAndTheNextSaveCarriesWhatItHolds)
{
    StartLevel();
    Run("donor = Game:GetCurrentLevel():GetGameObjectsByName('scripted spawner')[1]:Clone() "
        "donor:SetScript('keeps_a_copy.lua') donor:RunScript()");
    lua_getglobal(state, "donor");
    const Core::Pointer<Zemira::GameObject> donor =
        Zemira::ScriptWords::ToCounted<Zemira::GameObject>(state, -1);
    lua_pop(state, 1);
    ASSERT_NE(donor, nullptr);
    ASSERT_EQ(donor->GetManagedObjects().GetCount(), 1u);
    Zemira::Sprite* taker = NewSprite("taker");
    game->GetCurrentLevel()->GetLayer(0u)->AddGameObject(taker);
    harness.RunFrames(1);

    taker->TakeOverScriptOf(*donor);
    EXPECT_FALSE(donor->IsScriptRunning());
    EXPECT_EQ(donor->GetManagedObjects().GetCount(), 0u);
    ASSERT_TRUE(taker->IsScriptRunning());
    EXPECT_EQ(GlobalObject(taker->GetScript(), "self"), taker);
    EXPECT_TRUE(taker->IsScriptConstructed()) << "the script was constructed in the object it left";
    EXPECT_TRUE(taker->CarriesHandedOverRecords());
    ASSERT_EQ(taker->GetManagedObjects().GetCount(), 1u);

    ASSERT_TRUE(Load(Saved()));
    harness.RunFrames(1);
    Zemira::GameObject* loaded = Named("taker");
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsScriptRunning());
    ASSERT_EQ(loaded->GetManagedObjects().GetCount(), 1u) << "the save did not carry the copy";
    const Zemira::GameObject* copy = HeldAt(loaded->GetManagedObjects(), 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName().ToStdString(), "copy");
    ExpectOwnShapeAndBody(copy);
}
} // namespace ReadOnceSaveGame
