// Replays: the replay data file's layout and bounds, recording, playback and
// the return to the game a replay interrupted.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <lua.hpp>
#include <unistd.h>

#include "foundation/core/Core_DiskFile.h"
#include "foundation/core/Core_MemoryFile.h"
#include "foundation/core/Core_Random.h"
#include "foundation/input/Input_KeyTable.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/saves/Zemira_ReplayData.h"
#include "script/Script_State.h"
#include "tests/framework/saves/SaveGameTestSupport.h"
#include "tests/framework/support/ScriptedTestSupport.h"
#include "tests/support/ByteFixture.h"

using FrameworkTest::ArenaTest;
using Test::ByteFixture;
using Zemira::ReplayData;
using Zemira::ReplayFrame;

namespace
{
Input::InputRecord Down()
{
    Input::InputRecord record;
    record.down = 1;
    record.triggered = 1;
    return record;
}

// Three frames: the third is the one in which recording stopped.
std::vector<ReplayFrame> SampleFrames()
{
    std::vector<ReplayFrame> frames(3);
    frames[0].keyboardChanged = true;
    frames[0].keyIndices = {32, 65};
    frames[0].keyRecords = {Down(), Input::InputRecord()};
    frames[0].mouse.x = 10;
    frames[0].mouse.y = 20;
    frames[0].dt = 0.125f;
    frames[0].clock = {70000, 1700000000};
    frames[1].mouseChanged = true;
    frames[1].buttonIndices = {2};
    frames[1].buttonRecords = {Down()};
    frames[1].mouse.x = -3;
    frames[1].mouse.y = 4;
    frames[1].dt = 0.25f;
    frames[1].clock = {70125, 1700000001};
    frames[2].dt = 0.5f;
    return frames;
}

constexpr uint32_t kSampleRandomState = 0x12345678u;

// The sample's two written frames, each followed by its clocks when `timed`.
ByteFixture SampleRecords(bool timed)
{
    ByteFixture f;
    f.U8(1).U32(2).U8(32).U8(65).U32(2).U8(1).U8(1).U8(0).U8(0).U8(0).Zeros(5);
    f.U8(0).I32(10).I32(20).F32(0.125f);
    if (timed)
        f.U32(70000).U32(1700000000);
    f.U8(0);
    f.U8(1).U32(1).U8(2).U32(1).U8(1).U8(1).U8(0).U8(0).U8(0);
    f.I32(-3).I32(4).F32(0.25f);
    if (timed)
        f.U32(70125).U32(1700000001);
    return f;
}

// The file as written: the mark, version 2, the random state, the count.
ByteFixture SampleFixture()
{
    return ByteFixture().Text("ZRPL").U32(2).U32(kSampleRandomState).U32(2).Then(SampleRecords(true));
}

// The first form: the bare count, frames without clocks.
ByteFixture FirstFormFixture()
{
    return ByteFixture().U32(2).Then(SampleRecords(false));
}

// One frame with the given changes and dt, and nothing else, in either form.
ByteFixture OneFrame(const ByteFixture& keyboard, const ByteFixture& mouse, float dt, bool timed = false)
{
    ByteFixture f;
    if (timed)
        f.Text("ZRPL").U32(2).U32(0);
    f.U32(1).Then(keyboard).Then(mouse).I32(0).I32(0).F32(dt);
    if (timed)
        f.U32(0).U32(0);
    return f;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Read(const ByteFixture& bytes, std::vector<ReplayFrame>& frames, Zemira::ReplayOrigin& origin,
          uint32_t* remaining = nullptr, bool* failed = nullptr)
{
    Core::MemoryFile in(bytes.data.data(), static_cast<uint32_t>(bytes.data.size()));
    const bool read = ReplayData::Read(in, frames, origin);
    if (remaining)
        *remaining = in.GetRemaining();
    if (failed)
        *failed = in.HasFailed();
    return read;
}
} // namespace

TEST(ReplayDataFile, WritesEveryFrameButTheLastAndReadsBothForms)
{
    Core::MemoryFile written;
    ReplayData::Write(written, SampleFrames(), kSampleRandomState);
    const std::vector<uint8_t> bytes(written.GetData(), written.GetData() + written.GetSize());
    EXPECT_EQ(bytes, SampleFixture().data);

    const std::vector<ReplayFrame> sample = SampleFrames();
    for (bool timed : {true, false})
    {
        SCOPED_TRACE(timed ? "second form" : "first form");
        std::vector<ReplayFrame> read;
        Zemira::ReplayOrigin origin;
        uint32_t remaining = 1;
        ASSERT_TRUE(Read(timed ? SampleFixture() : FirstFormFixture(), read, origin, &remaining));
        EXPECT_EQ(remaining, 0u);
        EXPECT_EQ(origin.timed, timed);
        EXPECT_EQ(origin.randomState, timed ? kSampleRandomState : 0u);
        ASSERT_EQ(read.size(), 2u);
        for (size_t i = 0; i < 2; ++i)
        {
            EXPECT_EQ(read[i].keyboardChanged, sample[i].keyboardChanged);
            EXPECT_EQ(read[i].keyIndices, sample[i].keyIndices);
            EXPECT_EQ(read[i].keyRecords, sample[i].keyRecords);
            EXPECT_EQ(read[i].mouseChanged, sample[i].mouseChanged);
            EXPECT_EQ(read[i].buttonIndices, sample[i].buttonIndices);
            EXPECT_EQ(read[i].buttonRecords, sample[i].buttonRecords);
            EXPECT_EQ(read[i].mouse.x, sample[i].mouse.x);
            EXPECT_EQ(read[i].mouse.y, sample[i].mouse.y);
            EXPECT_EQ(read[i].dt, sample[i].dt);
            EXPECT_EQ(read[i].clock.milliseconds, timed ? sample[i].clock.milliseconds : 0u);
            EXPECT_EQ(read[i].clock.calendarSeconds, timed ? sample[i].clock.calendarSeconds : 0u);
        }
    }

    Core::MemoryFile none;
    ReplayData::Write(none, {}, 7);
    EXPECT_EQ(std::vector<uint8_t>(none.GetData(), none.GetData() + none.GetSize()),
              ByteFixture().Text("ZRPL").U32(2).U32(7).U32(0).data);
}

TEST(ReplayDataFile, RefusesFramesOutsideTheBounds)
{
    const ByteFixture noChange = ByteFixture().U8(0);
    auto keys = [](uint32_t n, uint32_t m)
    {
        ByteFixture f;
        f.U8(1).U32(n).Zeros(n).U32(m).Zeros(5 * static_cast<size_t>(m));
        return f;
    };
    const ByteFixture cut = SampleFixture();
    const ByteFixture cutFirstForm = FirstFormFixture();
    const struct
    {
        const char* name;
        ByteFixture bytes;
    } bad[] = {
        {"257 keys", OneFrame(keys(257, 257), noChange, 0.1f)},
        {"4 mouse buttons", OneFrame(noChange, keys(4, 4), 0.1f, true)},
        {"indices and states differ in number", OneFrame(keys(2, 1), noChange, 0.1f)},
        {"dt 0", OneFrame(noChange, noChange, 0.0f)},
        {"negative dt", OneFrame(noChange, noChange, -0.1f, true)},
        {"dt above a quarter second", OneFrame(noChange, noChange, 0.2501f)},
        {"dt not a number", OneFrame(noChange, noChange, std::numeric_limits<float>::quiet_NaN())},
        {"infinite dt", OneFrame(noChange, noChange, std::numeric_limits<float>::infinity(), true)},
        {"more frames than the file holds", ByteFixture().U32(1000000)},
        {"more timed frames than the file holds", ByteFixture().Text("ZRPL").U32(2).U32(0).U32(1).Zeros(14)},
        {"an unknown version", ByteFixture().Text("ZRPL").U32(3).U32(0).U32(0)},
        {"the mark alone", ByteFixture().Text("ZRPL")},
        {"cut short", ByteFixture{std::vector<uint8_t>(cut.data.begin(), cut.data.end() - 1)}},
        {"first form cut short",
         ByteFixture{std::vector<uint8_t>(cutFirstForm.data.begin(), cutFirstForm.data.end() - 1)}},
        {"no header", ByteFixture()},
    };
    for (const auto& file : bad)
    {
        SCOPED_TRACE(file.name);
        std::vector<ReplayFrame> read(1);
        Zemira::ReplayOrigin origin{true, 99};
        bool failed = false;
        EXPECT_FALSE(Read(file.bytes, read, origin, nullptr, &failed));
        EXPECT_TRUE(failed);
        EXPECT_EQ(read.size(), 1u) << "nothing appended";
        EXPECT_TRUE(origin.timed && origin.randomState == 99) << "the origin is left as it was";
    }
    // The bounds themselves are good, in both forms.
    for (bool timed : {false, true})
    {
        std::vector<ReplayFrame> read;
        Zemira::ReplayOrigin origin;
        EXPECT_TRUE(Read(OneFrame(keys(256, 256), keys(3, 3), 0.25f, timed), read, origin));
    }
}

// One test for the whole cycle: every replay shares the file of the game it
// interrupts, so no two may run at once.
TEST_F(ArenaTest, RecordingAndPlayingAReplay)
{
    const std::string name = Unique("run");
    harness.RunFrames(3);

    // Recording R + 1 frames writes R records.
    game->ReplayRecordingStart(name.c_str());
    harness.RunFrames(2);
    harness.PressKey(Input::kKeySpace);
    harness.RunFrames(2);
    harness.ReleaseAllKeys();
    harness.RunFrames(1);
    ASSERT_EQ(game->GetReplayFrames().size(), 5u);
    EXPECT_TRUE(game->GetReplayFrames()[2].keyboardChanged);
    game->ReplayRecordingStop();
    harness.RunFrames(1);
    EXPECT_FALSE(game->IsRecording());
    const std::string data = ReadBytes(SavePath(name + "_replayData"));
    ASSERT_GE(data.size(), 16u);
    EXPECT_EQ(data.substr(0, 4), "ZRPL");
    EXPECT_EQ(static_cast<uint8_t>(data[12]), 4u) << "the frame count";
    EXPECT_FALSE(ReadBytes(SavePath(name + "_gameSaved")).empty());

    // Playback runs on the recorded frame times: a file with three frames
    // of 0.1, 0.2 and 0.05 s.
    {
        std::vector<ReplayFrame> frames(4);
        frames[0].dt = 0.1f;
        frames[1].dt = 0.2f;
        frames[2].dt = 0.05f;
        Core::DiskFile file(SavePath(name + "_replayData").c_str(), Core::DiskFile::kWrite);
        ReplayData::Write(file, frames, 0);
    }
    // The game the replay interrupts: the rock moved away.
    Named("rock")->SetPosition(Math::Point2D(-200, 100));
    harness.RunFrames(1);
    Zemira::Level* interrupted = game->GetCurrentLevel();
    game->ReplayStart(name.c_str());
    game->dts.clear();
    // The load takes the rest of its frame: the frame after it runs no update.
    harness.RunFrames(4);
    EXPECT_NE(game->GetCurrentLevel(), interrupted);
    EXPECT_EQ(game->dts, (std::vector<float>{0.1f, 0.2f, 0.05f}));
    EXPECT_FALSE(game->IsPlaying()) << "the last record plays in the frame the replay stops";
    harness.RunFrames(2);
    EXPECT_EQ(Named("rock")->GetPositionX(), -200.0f) << "the interrupted game is back";

    // The break key ends playback at once and brings the game back too.
    Named("rock")->SetPosition(Math::Point2D(-300, 100));
    harness.RunFrames(1);
    game->ReplayStart(name.c_str());
    harness.RunFrames(2);
    ASSERT_TRUE(game->IsPlaying());
    harness.PressKey(Input::kKeyEscape);
    harness.RunFrames(1);
    EXPECT_FALSE(game->IsPlaying());
    harness.ReleaseAllKeys();
    harness.RunFrames(2);
    EXPECT_EQ(Named("rock")->GetPositionX(), -300.0f);

    // A replay whose data is missing does not start; nor does one whose
    // interrupted game cannot be saved.
    Zemira::Level* running = game->GetCurrentLevel();
    game->ReplayStart(Unique("missing").c_str());
    harness.RunFrames(1);
    EXPECT_FALSE(game->IsPlaying());
    EXPECT_EQ(game->GetCurrentLevel(), running);

    const std::string blocked =
        std::string(Zemira::Game::GetDirectory().c_str()) + "/Saves/gameSaved_OnReplayStart.tmp";
    ASSERT_TRUE(PAL::MakeDirectory(blocked.c_str()));
    game->ReplayStart(name.c_str());
    harness.RunFrames(1);
    ::rmdir(blocked.c_str());
    EXPECT_FALSE(game->IsPlaying());
    EXPECT_EQ(game->GetCurrentLevel(), running) << "the running game was not replaced";
}

namespace
{
// What the roller's script rolled, update by update.
std::vector<double> scriptRolls;

int NoteScriptRoll(lua_State* state)
{
    scriptRolls.push_back(luaL_checknumber(state, 1));
    return 0;
}

// The shared script state for the length of a test body, closed before the
// game ends (the game's scripts are let go of then).
struct ReplayScriptState
{
    ReplayScriptState() : state(Script::CreateSharedState()) {}
    ~ReplayScriptState() { Script::CloseSharedState(); }
    lua_State* state;
};
} // namespace

// In the arena's suite: its replays share the file of the game a replay
// interrupts, so they run one after the other. That file keeps the roller
// for whoever loads it next: the script stays in place and rolls harmlessly
// without the test's "Rolled".
TEST_F(ArenaTest, AScriptRollsOnPlaybackWhatItRolledWhileRecorded)
{
    ReplayScriptState scripts;
    ASSERT_NE(scripts.state, nullptr);
    lua_register(scripts.state, "Rolled", &NoteScriptRoll);
    const std::string script = FrameworkTest::WriteGameScript(
        "replay_roller.lua", "function Update(dt) local roll = math.random(1000000) "
                             "if Rolled then Rolled(roll) end end\n");
    harness.RunFrames(1);
    auto* roller = new Zemira::GameObject();
    roller->SetName("roller");
    roller->SetScriptFileName(script.c_str());
    roller->SetScriptEnabled(true);
    Named("marker")->GetLayer()->AddGameObject(roller);
    roller->RunScript(false);
    scriptRolls.clear();
    harness.RunFrames(3);
    ASSERT_FALSE(scriptRolls.empty()) << "the roller runs";

    // Six recorded updates: the first five are written.
    const std::string name = Unique("rolls");
    game->ReplayRecordingStart(name.c_str());
    scriptRolls.clear();
    harness.RunFrames(6);
    game->ReplayRecordingStop();
    ASSERT_EQ(scriptRolls.size(), 6u);
    const std::vector<double> recorded(scriptRolls.begin(), scriptRolls.begin() + 5);
    harness.RunFrames(1);

    // The game rolls on elsewhere before the replay starts.
    Core::RandomSeed(12345);
    harness.RunFrames(2);
    game->ReplayStart(name.c_str());
    scriptRolls.clear();
    for (int frame = 0; frame < 10 && game->IsPlaying(); ++frame)
        harness.RunFrames(1);
    ASSERT_FALSE(game->IsPlaying());
    EXPECT_EQ(scriptRolls, recorded);
}
