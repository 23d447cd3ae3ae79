// A sound and a jukebox that a script keeps past their level. The level
// switch unloads every source and every sound of the engine, so what the
// kept objects held is gone: their words must touch none of it. They find
// their files again in the new level's load and work from there, a jukebox
// handed to the new level plays under it, and it all holds once more after
// switching back to their level. The level's own sound plays on meanwhile.
#include <gtest/gtest.h>
#include <lua.hpp>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/sound/Zemira_Jukebox.h"
#include "framework/sound/Zemira_Sound.h"
#include "tests/framework/support/ScriptedTestSupport.h"
#include "tests/framework/support/SoundFixture.h"

namespace
{
using Strings = std::vector<std::string>;

// Long enough to sound through every step of a test on the null backend,
// which plays in real time.
const std::string& KeptMusicFile()
{
    static const std::string file = FrameworkTest::ToneFile("kept_music.wav", 4.0);
    return file;
}

const std::string& KeptLoopFile()
{
    static const std::string file = FrameworkTest::ToneFile("kept_loop.wav", 0.25, 22050, 660.0);
    return file;
}

// One layer with a looping sound "tone", and a jukebox of one track.
void FillKeptSoundLevel(Zemira::Level& level)
{
    auto* layer = new Zemira::Layer(0.0f);
    level.AddLayer(layer);
    auto* tone = new Zemira::Sound(Core::String(KeptLoopFile().c_str()), Zemira::Sound::kRelative, 10.0f,
                                   true, 0.0f, false);
    tone->SetName("tone");
    layer->AddGameObject(tone);
    level.SetJukeBox(new Zemira::JukeBox({Core::String(KeptMusicFile().c_str())}));
}

class KeptSoundTest : public FrameworkTest::ScriptedTest
{
protected:
    void SetUp() override
    {
        ScriptedTest::SetUp();
        auto* factory = new ::Test::TestLevelFactory();
        factory->AddLevel("first", &FillKeptSoundLevel);
        factory->AddLevel("second", &FillKeptSoundLevel);
        game = &harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
        harness.RunFrames(3);
        game->PushToLua(state);
        SetGlobalFromTop("Game");
        // The script of the report: it keeps the level's music and sound,
        // both playing.
        Run("local level = Game:GetCurrentLevel() jb = level:GetJukeBox() jb:PlayMusic(0) "
            "tone = level:GetGameObjectsByName('tone')[1] tone:Play()");
        ASSERT_EQ(Values("return jb:IsPlaying(), tone:IsPlaying()"), (Strings{"true", "true"}));
    }

    void SwitchTo(const char* level)
    {
        Run(std::string("Game:GoToLevel('") + level + "')");
        harness.RunFrames(3);
        ASSERT_EQ(game->GetCurrentLevel()->GetName(), Core::String(level));
        Run("here = Game:GetCurrentLevel():GetGameObjectsByName('tone')[1] here:Play()");
    }

    void ExpectRows(const std::vector<std::pair<std::string, Strings>>& rows)
    {
        for (const auto& [code, expected] : rows)
            EXPECT_EQ(Values(code), expected) << code;
    }

    ::Test::GameHarness harness;
    Zemira::Game* game = nullptr;
};

TEST_F(KeptSoundTest, KeptMusicAndSoundWorkAgainAfterEachSwitch)
{
    for (const char* level : {"second", "first"})
    {
        SCOPED_TRACE(level);
        SwitchTo(level);
        ExpectRows({
            // What the switch unloaded plays no more.
            {"return jb:IsPlaying(), jb:GetMusicVolume(), tone:IsPlaying(), tone:GetVolume()",
             {"false", "0", "false", "1"}},
            // The jukebox plays its file again; without a level to run it,
            // it stays at the silence each track starts from.
            {"jb:PlayMusic(0) return jb:IsPlaying(), jb:GetCurrentTrack(), jb:GetMusicVolume()",
             {"true", "0", "0"}},
            {"jb:SetMusicVolume(0.5) jb:PauseMusic() return jb:IsPlaying()", {"false"}},
            {"jb:RewindMusic() jb:NextTrack() jb:PreviousTrack() return jb:GetCurrentTrack()", {"0"}},
            {"return jb:SetCurrentPlaylist('Default'), jb:IsPlaying(), jb:GetCurrentTrack()",
             {"true", "false", "-1"}},
            {"tone:Play(true) return tone:IsPlaying()", {"true"}},
            {"tone:SetVolume(0.5) tone:SetPitch(2) tone:SetLooping(true) tone:Pause() "
             "return tone:IsPlaying(), tone:GetVolume(), tone:GetPitch()",
             {"false", "0.5", "2"}},
            {"tone:Play() tone:Rewind() return tone:IsPlaying()", {"true"}},
            {"tone:Stop() return tone:IsPlaying()", {"false"}},
            {"return here:IsPlaying()", {"true"}},
        });

        // Handed to the running level, the kept jukebox is run by it.
        Run("Game:GetCurrentLevel():CreateJukeBox(jb) jb:SetMusicVolume(0.5) jb:PlayMusic(0)");
        harness.RunFrames(2);
        ExpectRows(
            {{"return jb:IsPlaying(), jb:GetMusicVolume(), here:IsPlaying()", {"true", "0.5", "true"}}});
        Run("tone:SetVolume(1)");
    }
}

// Played while no level runs it, the kept jukebox's source is one of the
// next switch's load: that switch unloads it, and the jukebox forgets it
// unread and plays again.
TEST_F(KeptSoundTest, KeptMusicPlayedUnderNoLevelPlaysAgainAfterTheNextSwitch)
{
    SwitchTo("second");
    ASSERT_EQ(Values("jb:PlayMusic(0) return jb:IsPlaying()"), Strings{"true"});
    harness.RunFrames(2);
    SwitchTo("first");
    ExpectRows({
        {"return jb:IsPlaying(), jb:GetMusicVolume()", {"false", "0"}},
        {"jb:PlayMusic(0) return jb:IsPlaying(), jb:GetCurrentTrack()", {"true", "0"}},
    });
    harness.RunFrames(2);
    ExpectRows({{"jb:StopMusic() return jb:IsPlaying()", {"false"}}});
}

// A copy of the level's sound, played outside every layer, joins a layer of
// the next level: its updates there find its file in the new load and touch
// nothing the switch unloaded, and it is not playing.
TEST_F(KeptSoundTest, ASoundPlayedOutsideEveryLayerJoinsALayerOfTheNextLevel)
{
    ASSERT_EQ(Values("copy = tone:Clone() copy:Play() return copy:IsPlaying()"), Strings{"true"});
    SwitchTo("second");
    Run("here:GetLayer():AddGameObject(copy)");
    harness.RunFrames(3);
    ExpectRows({
        // The copy has the name of the sound it copies.
        {"return #Game:GetCurrentLevel():GetGameObjectsByName('tone'), copy:IsPlaying()", {"2", "false"}},
        {"copy:Play() return copy:IsPlaying()", {"true"}},
    });
    harness.RunFrames(2);
    ExpectRows({{"copy:Stop() return copy:IsPlaying()", {"false"}}});
}

// Handed to the next level, the kept jukebox is saved with it from what it
// knows of its files, not from what the switch freed.
TEST_F(KeptSoundTest, KeptMusicIsSavedWithTheNextLevel)
{
    const std::string name = "kept_sound_" + std::to_string(getpid());
    SwitchTo("second");
    Run("Game:GetCurrentLevel():CreateJukeBox(jb) Game:Save('" + name + "')");
    harness.RunFrames(1);
    const std::string path = std::string(Zemira::Game::GetDirectory().c_str()) + "/Saves/" + name;
    std::FILE* saved = std::fopen(path.c_str(), "rb");
    ASSERT_NE(saved, nullptr);
    std::fclose(saved);
    std::remove(path.c_str());
    EXPECT_EQ(Values("jb:PlayMusic(0) return jb:IsPlaying()"), Strings{"true"});
}
} // namespace
