// Save games of a running game: written, damaged, loaded back, played on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "collision/Collision_Actor.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_MainCollisionObject.h"
#include "foundation/core/Core_MemoryFile.h"
#include "foundation/pal/PAL_FileSystem.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"
#include "tests/framework/saves/SaveGameTestSupport.h"
#include "tests/framework/support/ObjectStreams.h"
#include "tests/support/SavedGameState.h"

using FrameworkTest::ArenaTest;

namespace
{
std::string ReadSaveFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteSaveFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct Snapshot
{
    uint32_t id;
    std::string name;
    float x, y;
};

std::vector<Snapshot> Take(const Zemira::Level& level)
{
    std::vector<Zemira::GameObject*> objects;
    level.GetGameObjects(objects);
    std::vector<Snapshot> out;
    for (const Zemira::GameObject* object : objects)
        out.push_back(
            {object->GetID(), object->GetName().c_str(), object->GetPositionX(), object->GetPositionY()});
    return out;
}

void ExpectSame(const std::vector<Snapshot>& actual, const std::vector<Snapshot>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_EQ(actual[i].id, expected[i].id);
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].x, expected[i].x) << actual[i].name;
        EXPECT_EQ(actual[i].y, expected[i].y) << actual[i].name;
    }
}
} // namespace

TEST_F(ArenaTest, ALoadedGameHasItsObjectsBackAndPlaysOnWithContacts)
{
    harness.RunFrames(3);
    const std::vector<Snapshot> saved = Take(*game->GetCurrentLevel());
    ASSERT_TRUE(game->SaveToFile(SavePath("arena").c_str()));
    harness.RunFrames(20);
    Zemira::Level* running = game->GetCurrentLevel();

    ASSERT_TRUE(game->LoadFromFile(SavePath("arena").c_str()));
    Zemira::Level* loaded = game->GetCurrentLevel();
    ASSERT_NE(loaded, running);
    ExpectSame(Take(*loaded), saved);
    EXPECT_EQ(loaded->GetName(), "arena");

    // Every body and collision object names its object again.
    std::vector<Zemira::GameObject*> objects;
    loaded->GetGameObjects(objects);
    int bodies = 0;
    for (Zemira::GameObject* object : objects)
    {
        if (Physics2D::RigidBody* body = game->GetPhysicsEngine()->GetRigidBody(object->GetPhysicsId()))
        {
            EXPECT_EQ(body->GetData(), object);
            ++bodies;
        }
        if (auto* shape = game->GetCollisionEngine()->GetCollisionObject(object->GetCollisionId()))
        {
            EXPECT_EQ(shape->GetOwner(), object);
        }
    }
    EXPECT_EQ(bodies, 2);

    // Play goes on: sent at the wall, the ball stops there, through the
    // contact callback.
    const int filtersBefore = game->filterCalls;
    ASSERT_NE(Named("ball"), nullptr);
    const float farthest = SendBallAtTheWall(120);
    EXPECT_GT(game->filterCalls, filtersBefore);
    EXPECT_GT(farthest, 40.0f);
    EXPECT_LE(farthest, FrameworkTest::kWallX - FrameworkTest::kBallRadius + 0.01f) << "never into the wall";
}

TEST_F(ArenaTest, DamagedSaveFilesLeaveTheRunningLevelRunning)
{
    harness.RunFrames(3);
    ASSERT_TRUE(game->SaveToFile(SavePath("whole").c_str()));
    const std::string whole = ReadSaveFile(SavePath("whole"));
    ASSERT_GT(whole.size(), 100u);

    std::string flipped = whole;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0xFF);
    std::string noLevel = whole;
    // The asset count, then the assets and the world: a level reference of
    // another class would fail, so does a count beyond the file.
    noLevel[0] = '\xFF';
    noLevel[1] = '\xFF';
    const struct
    {
        const char* name;
        std::string bytes;
    } damaged[] = {
        {"empty", ""},
        {"one byte", whole.substr(0, 1)},
        {"cut in half", whole.substr(0, whole.size() / 2)},
        {"last byte missing", whole.substr(0, whole.size() - 1)},
        {"huge asset count", noLevel},
        {"byte flipped", flipped},
        // A read that stops before the end of the file went out of step.
        {"a byte past its end", whole + '\0'},
        {"another save after it", whole + whole},
    };
    for (const auto& file : damaged)
    {
        SCOPED_TRACE(file.name);
        WriteSaveFile(SavePath("damaged"), file.bytes);
        Zemira::Level* running = game->GetCurrentLevel();
        const std::vector<Snapshot> before = Take(*running);
        const uint32_t idCounter = Zemira::GameObject::GetIdCounter();
        // A flipped byte may land where any value is good (a float).
        const bool loaded = game->LoadFromFile(SavePath("damaged").c_str());
        if (loaded)
        {
            EXPECT_EQ(file.name, std::string("byte flipped"));
            continue;
        }
        EXPECT_EQ(game->GetCurrentLevel(), running);
        ExpectSame(Take(*running), before);
        EXPECT_EQ(Zemira::GameObject::GetIdCounter(), idCounter);
        harness.RunFrames(2);
        EXPECT_EQ(game->GetCurrentLevel(), running);
    }
    EXPECT_FALSE(game->LoadFromFile(SavePath("missing").c_str()));
}

// A load refused anywhere in the file, cut short or with a byte flipped,
// leaves the running game exactly as it was (its scene graph included), and
// it plays on: the ball sent at the wall still stops there.
TEST_F(ArenaTest, ARefusedLoadLeavesTheRunningGameWholeWhereverTheFileBreaks)
{
    harness.RunFrames(3);
    ASSERT_TRUE(game->SaveToFile(SavePath("real").c_str()));
    const std::string real = ReadSaveFile(SavePath("real"));
    ASSERT_GT(real.size(), 100u);

    Zemira::Level* running = game->GetCurrentLevel();
    std::string before = ::Test::WholeGameState(*game);
    int refused = 0;
    auto tryLoad = [&](const std::string& bytes, const std::string& what)
    {
        Core::MemoryFile file(reinterpret_cast<const uint8_t*>(bytes.data()),
                              static_cast<uint32_t>(bytes.size()));
        const uint32_t idCounter = Zemira::GameObject::GetIdCounter();
        game->Load(file);
        if (!file.HasFailed())
        {
            // A flipped byte may land where any value is good (a float): the
            // game goes on from that file, and from the real one again.
            ASSERT_TRUE(game->LoadFromFile(SavePath("real").c_str())) << what;
            running = game->GetCurrentLevel();
            before = ::Test::WholeGameState(*game);
            return;
        }
        ++refused;
        ASSERT_EQ(game->GetCurrentLevel(), running) << what;
        ASSERT_EQ(Zemira::GameObject::GetIdCounter(), idCounter) << what;
        const std::string after = ::Test::WholeGameState(*game);
        ASSERT_TRUE(after == before) << what << ": " << ::Test::FirstStateDifference(after, before);
    };
    // Cuts all through the file, every one inside the level's record (the
    // level, its layers and their objects: written first after the
    // collision world, the same bytes as the level written alone), and every
    // one near its end, where the level has been read whole and the physics
    // world has not.
    Core::MemoryFile head;
    head.WriteUInt32(static_cast<uint32_t>(game->GetCollisionAssets().size()));
    for (const Collision2D::CollisionActor* actor : game->GetCollisionAssets())
        actor->Write(head);
    game->GetCollisionEngine()->Write(head);
    const size_t levelStart = head.GetSize();
    const FrameworkTest::Bytes levelRecord = FrameworkTest::WriteObjectBytes(running);
    ASSERT_EQ(
        real.compare(levelStart, levelRecord.size(), std::string(levelRecord.begin(), levelRecord.end())), 0);
    std::vector<size_t> cuts;
    for (size_t cut = 0; cut < real.size(); cut += real.size() / 200)
        cuts.push_back(cut);
    for (size_t cut = levelStart; cut < levelStart + levelRecord.size(); ++cut)
        cuts.push_back(cut);
    for (size_t cut = real.size() - 64; cut < real.size(); ++cut)
        cuts.push_back(cut);
    for (const size_t cut : cuts)
        ASSERT_NO_FATAL_FAILURE(tryLoad(real.substr(0, cut), "cut at " + std::to_string(cut)));
    EXPECT_EQ(refused, static_cast<int>(cuts.size())) << "a file cut short is always refused";
    for (size_t at = 0; at < real.size(); at += real.size() / 100)
    {
        for (const uint8_t mask : {0x01, 0x80, 0xFF})
        {
            std::string flipped = real;
            flipped[at] = static_cast<char>(flipped[at] ^ mask);
            ASSERT_NO_FATAL_FAILURE(
                tryLoad(flipped, "byte " + std::to_string(at) + " flipped by " + std::to_string(mask)));
        }
    }

    // Play goes on over the same walls, bodies and contacts.
    ASSERT_NE(Named("ball"), nullptr);
    const float farthest = SendBallAtTheWall(300);
    EXPECT_EQ(game->GetCurrentLevel(), running);
    EXPECT_GT(farthest, 40.0f);
    EXPECT_LE(farthest, FrameworkTest::kWallX - FrameworkTest::kBallRadius + 0.01f) << "never into the wall";
    EXPECT_NE(game->GetPhysicsEngine()->GetRigidBody(Named("rock")->GetPhysicsId()), nullptr);
}

TEST_F(ArenaTest, AFailedWriteKeepsThePreviousSave)
{
    harness.RunFrames(3);
    ASSERT_TRUE(game->SaveToFile(SavePath("kept").c_str()));
    const std::string first = ReadSaveFile(SavePath("kept"));
    // The temporary file cannot be made: a folder stands in its place.
    ASSERT_TRUE(PAL::MakeDirectory((SavePath("kept") + ".tmp").c_str()));
    harness.RunFrames(5);
    EXPECT_FALSE(game->SaveToFile(SavePath("kept").c_str()));
    EXPECT_EQ(ReadSaveFile(SavePath("kept")), first);
    ::rmdir((SavePath("kept") + ".tmp").c_str());
    EXPECT_TRUE(game->SaveToFile(SavePath("kept").c_str()));
    EXPECT_NE(ReadSaveFile(SavePath("kept")), first);
}

TEST_F(ArenaTest, RequestsRefuseNamesThatLeaveTheSavesFolder)
{
    for (const char* name : {"../escape", "a/b", "a\\b", "/absolute", "..", ""})
    {
        EXPECT_FALSE(game->RequestSave(name)) << name;
        EXPECT_FALSE(game->RequestLoad(name)) << name;
    }
    EXPECT_TRUE(game->RequestSave(Unique("plain").c_str()));
    harness.RunFrames(3);
    EXPECT_FALSE(ReadSaveFile(SavePath("plain")).empty()) << "the request is carried out at the next update";
}

TEST_F(ArenaTest, SaveThenLoadInOneFrameRunsOnlyTheLoad)
{
    harness.RunFrames(3);
    ASSERT_TRUE(game->SaveToFile(SavePath("earlier").c_str()));
    Zemira::Level* running = game->GetCurrentLevel();
    ASSERT_TRUE(game->RequestSave(Unique("never").c_str()));
    ASSERT_TRUE(game->RequestLoad(Unique("earlier").c_str()));
    harness.RunFrames(1);
    EXPECT_NE(game->GetCurrentLevel(), running);
    EXPECT_TRUE(ReadSaveFile(SavePath("never")).empty());
}

TEST_F(ArenaTest, ListsSavedGamesAndReplays)
{
    const std::string p = Unique("");
    // The interrupted game's file is listed like any other save; other
    // tests use that very name, so this one carries the prefix.
    for (const std::string& name :
         {p + "a", p + "b_gameSaved", p + "b_replayData", p + "gameSaved_OnReplayStart"})
        WriteSaveFile(SavePath(name), "x");
    PAL::MakeDirectory(SavePath(p + "folder").c_str());

    std::vector<Core::String> saves, replays;
    Zemira::Game::GetSavedGames(saves);
    Zemira::Game::GetReplayFiles(replays);
    auto has = [](const std::vector<Core::String>& list, const std::string& name)
    { return std::find(list.begin(), list.end(), Core::String(name.c_str())) != list.end(); };
    EXPECT_TRUE(has(saves, p + "a"));
    EXPECT_TRUE(has(saves, p + "gameSaved_OnReplayStart"));
    EXPECT_FALSE(has(saves, p + "b_gameSaved"));
    EXPECT_FALSE(has(saves, p + "b_replayData"));
    EXPECT_FALSE(has(saves, p + "folder"));
    EXPECT_TRUE(has(replays, p + "b"));
    EXPECT_FALSE(has(replays, p + "a"));
    ::rmdir(SavePath(p + "folder").c_str());
}
