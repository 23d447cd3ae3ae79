// The layout of a save game file, field by field, for a game whose level
// holds nothing: every part but the HUD's and the physics engine's own
// records is written here by hand.
#include <gtest/gtest.h>

#include "foundation/core/Core_MemoryFile.h"
#include "framework/loop/Zemira_Game.h"
#include "tests/support/ByteFixture.h"
#include "tests/support/GameHarness.h"

TEST(SaveGameLayout, FieldsComeInTheirOrder)
{
    auto* factory = new ::Test::TestLevelFactory();
    factory->AddLevel("empty", [](Zemira::Level& level) { level.SetName("empty"); });
    factory->AddLevel("other");
    ::Test::GameHarness harness;
    Zemira::Game& game = harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(320, 240), 0));
    harness.RunFrames(3);
    game.SetTitle("Night");

    // The HUD's record names objects by the ids of the whole stream, after
    // the level's: it is taken from a stream that met the level first.
    Core::MemoryFile hud;
    hud.WriteObject(game.GetCurrentLevel());
    const uint32_t hudStart = hud.GetSize();
    game.GetHUD()->Save(hud);
    ::Test::ByteFixture f;
    f.U32(0);                                               // collision assets
    f.I32(0);                                               // collision world: no layers
    f.Ref("Zemira::Level", 1).U32(0).U32(0);                // the level: no layers, no viewports,
    f.Floats({0, 0, 0, 1}).Str("empty").Null().U8(0).U8(0); // clear colour, name, jukebox, flags,
    f.Str("");                                              // script file
    f.F64(game.GetFrameTime()).I32(320).I32(240);
    f.U32(0).U32(0).U32(0).U8(0).U8(0).U8(0); // level indices, change pending, one-way, recording
    f.data.insert(f.data.end(), hud.GetData() + hudStart, hud.GetData() + hud.GetSize());
    f.Str("Night").Null().U32(Zemira::GameObject::GetIdCounter()).U32(1).U32(1);
    f.U8(1).Str("Physics2D::PhysicsEngine"); // then its id and record

    Core::MemoryFile written;
    game.Save(written);
    ASSERT_GT(written.GetSize(), f.data.size());
    size_t at = 0;
    while (at < f.data.size() && written.GetData()[at] == f.data[at])
        ++at;
    EXPECT_EQ(at, f.data.size()) << "first difference at byte " << at << ": " << int(written.GetData()[at])
                                 << " written, " << int(f.data[at]) << " expected";
}
