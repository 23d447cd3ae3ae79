#include <gtest/gtest.h>

#include <vector>

#include "framework/network/Zemira_NetworkFile.h"
#include "tests/framework/drawn/SpriteTestSupport.h"
#include "tests/support/ByteFixture.h"

namespace
{
using Test::ByteFixture;

std::vector<uint8_t> SentBytes(const Core::MemoryFile& file)
{
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

// The game object's update of a sprite at (3, 4), no turn, unit scale,
// visible, white, without script.
ByteFixture HeroUpdate()
{
    return ByteFixture().Str("Hero").Floats({3, 4, 0, 0, 0, 1, 1}).U8(1).Floats({1, 1, 1, 1}).U8(0).U8(0);
}

// A sprite's update adds the current animation's name and index, the frame
// index, both flips and the HUD flag; a copy stops animating by itself and
// shows the animation, frame and flips the record names.
TEST(NetworkDrawnRecordsTest, ASpritesUpdateCarriesItsAnimationFrameAndFlips)
{
    DrawnTest::DrawnLevel scene;
    Zemira::Sprite hero(DrawnTest::WalkAndJump(scene.folder));
    hero.SetName("Hero");
    hero.SetPosition(3.0f, 4.0f);
    hero.SetCurrentAnimationIndex(1, false);
    hero.SetCurrentFrameIndex(1, false);
    hero.SetFlipVertical(true);
    hero.SetHUDObject(true);
    Core::MemoryFile written;
    hero.NetworkSyncSend(written);
    const ByteFixture record = HeroUpdate().Str("JUMP").U32(1).U32(1).U8(0).U8(1).U8(1);
    EXPECT_EQ(SentBytes(written), record.data);

    Zemira::Sprite copy(DrawnTest::WalkAndJump(scene.folder));
    Core::MemoryFile full;
    hero.NetworkSave(full);
    copy.NetworkLoad(full);
    copy.Play(true);
    Core::MemoryFile in(record.data.data(), static_cast<uint32_t>(record.data.size()));
    copy.NetworkSyncReceive(in);
    EXPECT_FALSE(in.HasFailed());
    EXPECT_FALSE(copy.GetNode()->IsPlaying());
    EXPECT_EQ(copy.GetCurrentAnimationIndex(), 1u);
    EXPECT_EQ(copy.GetCurrentFrameIndex(), 1u);
    EXPECT_FALSE(copy.GetFlipHorizontal());
    EXPECT_TRUE(copy.GetFlipVertical());
    EXPECT_TRUE(copy.IsHUDObject());
    Core::MemoryFile again;
    copy.NetworkSyncSend(again);
    EXPECT_EQ(SentBytes(again), SentBytes(written)) << "the copy shows what the host shows";

    // Indices the copy does not have, from a peer, change nothing of them.
    const ByteFixture wild = HeroUpdate().Str("JUMP").U32(9).U32(0xFFFFFFFF).U8(1).U8(0).U8(0);
    Core::MemoryFile wildIn(wild.data.data(), static_cast<uint32_t>(wild.data.size()));
    copy.NetworkSyncReceive(wildIn);
    EXPECT_EQ(copy.GetCurrentAnimationIndex(), 1u);
    EXPECT_EQ(copy.GetCurrentFrameIndex(), 0u) << "stopped and rewound, as every update does first";
    EXPECT_TRUE(copy.GetFlipHorizontal());
}
} // namespace
