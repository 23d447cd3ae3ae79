#include <gtest/gtest.h>

#include <vector>

#include "framework/network/Zemira_NetworkFile.h"
#include "framework/objects/Zemira_GameObject.h"
#include "physics/Physics_PhysicsEngine.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/support/ByteFixture.h"

namespace
{
using Test::ByteFixture;

Core::MemoryFile MemoryFileOf(const ByteFixture& bytes)
{
    return Core::MemoryFile(bytes.data.data(), static_cast<uint32_t>(bytes.data.size()));
}

std::vector<uint8_t> WrittenBytes(const Core::MemoryFile& file)
{
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

// A full record with the given identity part and script part.
ByteFixture FullRecordWithParts(const char* name, float x, float y, float angle, const ByteFixture& identity,
                                const ByteFixture& script)
{
    return ByteFixture()
        .Str(name)
        .Floats({x, y, 0, 0, angle, 1, 1})
        .U8(1)
        .Floats({0, 0, 0, 1, 1, 1, 1})
        .U32(0)
        .U32(0)
        .Then(identity)
        .Then(script);
}

ByteFixture NoScript()
{
    return ByteFixture().U8(0).Str("").U8(0).U8(0);
}

// An update record with the given name, pose and script part.
ByteFixture UpdateRecordWithScript(const char* name, float x, float y, float angle, const ByteFixture& script)
{
    return ByteFixture().Str(name).Floats({x, y, 0, 0, angle, 1, 1}).U8(1).Floats({1, 1, 1, 1}).Then(script);
}

// The script fields travel as they are (the script itself starts with the
// script issue's hooks): enabled, file, cloned and constructed come back.
TEST(NetworkRecordsTest, TheScriptFieldsOfAFullRecordComeBack)
{
    const ByteFixture record = FullRecordWithParts("Ball", 1, 2, 3, ByteFixture().U8(0),
                                                   ByteFixture().U8(1).Str("ai.lua").U8(1).U8(1));
    Core::MemoryFile in = MemoryFileOf(record);
    Zemira::GameObject object;
    object.NetworkLoad(in);
    Core::MemoryFile out;
    object.NetworkSave(out);
    EXPECT_EQ(WrittenBytes(out), record.data);
}

// Identity byte 1 replaces the object's identity; 0 keeps the one it has.
// The position and angle become the smoothing target too, and the node
// takes the visible flag for its whole subtree.
TEST(NetworkRecordsTest, AFullRecordSetsIdentityTargetAndVisibility)
{
    Zemira::GameObject object;
    object.SetNetworkId(new (__FILE__, __LINE__) Zemira::NetObjectID(3, 4));
    Core::Pointer<Engine::Node> child = new (__FILE__, __LINE__) Engine::Node();
    object.GetSceneNode()->AddChild(child);

    ByteFixture hidden = FullRecordWithParts("A", 5, 6, 90, ByteFixture().U8(0), NoScript());
    hidden.data[4 + 1 + 7 * 4] = 0; // the visible byte of name "A"
    Core::MemoryFile keep = MemoryFileOf(hidden);
    object.NetworkLoad(keep);
    EXPECT_EQ(object.GetNetworkId()->GetOwnerID(), 3u);
    EXPECT_EQ(object.GetNetworkId()->GetObjectID(), 4u);
    EXPECT_EQ(object.GetPosition(), Math::Point2D(5, 6));
    EXPECT_EQ(object.GetLastReceivedPosition(), Math::Point2D(5, 6));
    EXPECT_EQ(object.GetLastReceivedAngle(), 90.0f);
    EXPECT_FALSE(child->GetVisible());

    Core::MemoryFile replace =
        MemoryFileOf(FullRecordWithParts("A", 5, 6, 90, ByteFixture().U8(1).U32(8).U32(9), NoScript()));
    object.NetworkLoad(replace);
    EXPECT_EQ(object.GetNetworkId()->GetOwnerID(), 8u);
    EXPECT_EQ(object.GetNetworkId()->GetObjectID(), 9u);
    EXPECT_TRUE(child->GetVisible());
}

// The first update after a full record puts the copy at the received pose;
// later ones only move the target the copy is smoothed towards. An empty
// name keeps the name; a record cut short changes nothing at all.
TEST(NetworkRecordsTest, UpdatesSnapOnceThenSetTheTarget)
{
    Zemira::GameObject copy;
    Core::MemoryFile full =
        MemoryFileOf(FullRecordWithParts("Ball", 0, 0, 0, ByteFixture().U8(1).U32(1).U32(2), NoScript()));
    copy.NetworkLoad(full);

    Core::MemoryFile first =
        MemoryFileOf(UpdateRecordWithScript("Ball", 10, 20, 45, ByteFixture().U8(0).U8(0)));
    copy.NetworkSyncReceive(first);
    EXPECT_EQ(copy.GetPosition(), Math::Point2D(10, 20));
    EXPECT_EQ(copy.GetRotationAngle(), 45.0f);

    Core::MemoryFile second = MemoryFileOf(UpdateRecordWithScript("", 30, 40, 90, ByteFixture().U8(0).U8(0)));
    copy.NetworkSyncReceive(second);
    EXPECT_EQ(copy.GetPosition(), Math::Point2D(10, 20)) << "smoothed by the frames, not here";
    EXPECT_EQ(copy.GetLastReceivedPosition(), Math::Point2D(30, 40));
    EXPECT_EQ(copy.GetLastReceivedAngle(), 90.0f);
    EXPECT_EQ(copy.GetName(), "Ball");

    ByteFixture cut = UpdateRecordWithScript("Other", 50, 60, 0, ByteFixture().U8(0).U8(0));
    cut.data.resize(cut.data.size() - 3);
    Core::MemoryFile shortRecord = MemoryFileOf(cut);
    copy.NetworkSyncReceive(shortRecord);
    EXPECT_TRUE(shortRecord.HasFailed());
    EXPECT_EQ(copy.GetName(), "Ball");
    EXPECT_EQ(copy.GetLastReceivedPosition(), Math::Point2D(30, 40));
}

// The script file follows the two script bytes only when both are 1, and a
// reader that takes it otherwise reads the next record out of step.
TEST(NetworkRecordsTest, TheUpdatesScriptFileFollowsOnlyBothScriptBytes)
{
    struct Case
    {
        uint8_t enabled, constructed;
        bool fileFollows;
    };
    for (const Case& c : {Case{1, 1, true}, Case{1, 0, false}, Case{0, 1, false}})
    {
        Zemira::GameObject copy;
        ByteFixture script = ByteFixture().U8(c.enabled).U8(c.constructed);
        if (c.fileFollows)
            script.Str("ai.lua");
        Core::MemoryFile in = MemoryFileOf(UpdateRecordWithScript("Ball", 1, 2, 3, script));
        copy.NetworkSyncReceive(in);
        EXPECT_FALSE(in.HasFailed());
        EXPECT_EQ(in.GetRemaining(), 0u) << int(c.enabled) << int(c.constructed);
        Core::MemoryFile saved;
        copy.NetworkSave(saved);
        const std::vector<uint8_t> bytes = WrittenBytes(saved);
        const std::vector<uint8_t> tail =
            ByteFixture().U8(c.enabled).Str(c.fileFollows ? "ai.lua" : "").U8(0).U8(0).data;
        EXPECT_TRUE(std::equal(tail.rbegin(), tail.rend(), bytes.rbegin()))
            << "script enabled is taken, the file only after both bytes";
    }
}

// A copy is moved by the host's records: its full record takes away a rigid
// body it had (cloned from its prototype).
TEST(NetworkRecordsTest, AFullRecordRemovesTheCopysRigidBody)
{
    ::Test::TestLevelFactory* factory = new ::Test::TestLevelFactory();
    factory->AddLevel("one");
    ::Test::GameHarness harness;
    Zemira::Game& game = harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
    harness.RunFrames(1);
    Zemira::GameObject copy;
    ASSERT_TRUE(copy.AddPhysicalProperties(Physics2D::MassProperties(), 0));
    const uint32_t body = copy.GetPhysicsId();
    ASSERT_NE(body, 0u);
    Core::MemoryFile full =
        MemoryFileOf(FullRecordWithParts("Ball", 0, 0, 0, ByteFixture().U8(0), NoScript()));
    copy.NetworkLoad(full);
    EXPECT_EQ(copy.GetPhysicsId(), 0u);
    EXPECT_EQ(game.GetPhysicsEngine()->GetRigidBody(body), nullptr);
}
} // namespace
