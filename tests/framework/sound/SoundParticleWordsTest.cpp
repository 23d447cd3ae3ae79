// The words of sounds, particle systems and jukeboxes on a live level, and
// which script hears "OnClone" when a sound is cloned.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/sound/Zemira_Sound.h"
#include "tests/framework/support/LiveLevelScriptTest.h"

namespace
{
using Strings = std::vector<std::string>;

// Each row pairs a Lua chunk with the strings its return values must turn into. An empty list of
// strings means the chunk hands nothing back, which is how the tests tell a refused call from one
// that returns false.
class SoundParticleWordsTest : public FrameworkTest::LiveLevelScriptTest
{
protected:
    // The rows run in order on the same level, so what one row sets is still there for the next.
    // Moving or removing a row can change what later rows must expect.
    void ExpectRows(const std::vector<std::pair<std::string, Strings>>& rows)
    {
        // A row that fails does not stop the rows after it, so one early mistake can show up again
        // further down. The chunk is printed to tell the failures apart.
        for (const auto& [code, expected] : rows)
            EXPECT_EQ(Values(code), expected) << code;
    }
};

// The sample sound's file does not exist: it keeps its settings but has no
// source to play.
TEST_F(SoundParticleWordsTest, SoundWordsKeepTheSettingsTheRulesAllow)
{
    // The clone in the last row reports volume 0.5 and intensity 3 because earlier rows left the
    // sound that way: -1 was refused after 0.5, and 3 replaced the initial 10.
    ExpectRows({
        {"return Sound:GetFileName():match('NO SUCH SOUND') ~= nil, Sound:GetIntensity(), Sound:GetLooping()",
         {"true", "10", "false"}},
        {"Sound:SetVolume(0.5) Sound:SetVolume(-1) Sound:SetPitch(2) Sound:SetPitch(0) "
         "return Sound:GetVolume(), Sound:GetPitch()",
         {"0.5", "2"}},
        {"Sound:SetIntensity(3) Sound:SetLooping(true) return Sound:GetIntensity(), Sound:GetLooping()",
         {"3", "true"}},
        {"Sound:Play() Sound:Play(true) Sound:Pause() Sound:Rewind() return Sound:IsPlaying()", {"false"}},
        {"local c = Sound:Clone() return getmetatable(c), c:GetName(), c:GetVolume(), c:GetIntensity()",
         {"Sound", "sound", "0.5", "3"}},
    });
}

// A sound's clone is announced to the sound's own script, with the sound
// itself (not the clone) as the argument.
TEST_F(SoundParticleWordsTest, ACloneOfASoundIsAnnouncedToTheSoundsOwnScript)
{
    auto* sound = Sample<Zemira::Sound>("sound");
    sound->SetScriptFileName(WriteScript("sound.lua", "function OnClone(source) heard = source:GetID() end"));
    // Running the file defines OnClone but does not enable the script, so the first clone below
    // goes unheard.
    sound->RunScript(false);
    Run("Sound:Clone()");
    // Only OnClone assigns this global, so nil means the handler has not run.
    EXPECT_EQ(Global(sound->GetScript(), "heard"), "nil") << "the script is not enabled";
    sound->SetScriptEnabled(true);
    Run("Sound:Clone()");
    // A clone has an ID of its own, so a match with the sound's ID shows that the source was
    // passed.
    EXPECT_EQ(Global(sound->GetScript(), "heard"), std::to_string(sound->GetID()));
}

// A range is changed only when both of its ends are usable. SetEmissionRate(1) leaves 5 and 9 in
// place, and an ending colour paired with the number 7 leaves the old green value.
TEST_F(SoundParticleWordsTest, ParticleRangesGoInAsPairsAndComeBackAsPairs)
{
    // Lua keeps only the first result of a call unless the call stands last in the return list.
    // That is why the life time row expects 0.5 alone, followed by both rotation speeds, -1 and 1.
    // Numbers used as whole values lose their fraction: direction 1.9 reads back as 1, and
    // viewport 0.9 means viewport 0.
    ExpectRows({
        {"ParticleSystem:SetEmissionRate(5, 9) return ParticleSystem:GetEmissionRate()", {"5", "9"}},
        {"ParticleSystem:SetEmissionRate(1) return ParticleSystem:GetEmissionRate()", {"5", "9"}},
        {"ParticleSystem:SetParticleLifeTime(0.5, 2) ParticleSystem:SetParticleSpeed(3, 4) "
         "ParticleSystem:SetParticleRotationSpeed(-1, 1) return ParticleSystem:GetParticleLifeTime(), "
         "ParticleSystem:GetParticleRotationSpeed()",
         {"0.5", "-1", "1"}},
        {"ParticleSystem:SetParticleStartingColor({ R = 1, G = 0, B = 0, A = 1 }, { R = 0, G = 0, B = 1, A = "
         "0.5 }) "
         "local a, b = ParticleSystem:GetParticleStartingColor() return a.className, a.R, b.B, b.A",
         {"Color", "1", "1", "0.5"}},
        {"local before = ParticleSystem:GetParticleEndingColor().G "
         "ParticleSystem:SetParticleEndingColor({ R = 1, G = 0.125, B = 1, A = 1 }, 7) "
         "return ParticleSystem:GetParticleEndingColor().G == before",
         {"true"}},
        {"ParticleSystem:SetParticleEndingScale({ X = 2, Y = 3 }, { X = 4, Y = 5 }) "
         "local a, b = ParticleSystem:GetParticleEndingScale() return a.className, a.Y, b.X",
         {"Vector2D", "3", "4"}},
        {"ParticleSystem:SetGravity({ X = 0, Y = -9 }) return ParticleSystem:GetGravity().Y", {"-9"}},
        {"ParticleSystem:SetParticleDirection(1.9) ParticleSystem:SetSrcBlendFactor(1) "
         "return ParticleSystem:GetParticleDirection(), ParticleSystem:GetSrcBlendFactor()",
         {"1", "1"}},
        {"ParticleSystem:SetRecycleParticles(true) ParticleSystem:SetUseLocalCoordinates(false) "
         "return ParticleSystem:GetRecycleParticles(), ParticleSystem:GetUseLocalCoordinates()",
         {"true", "false"}},
        {"return getmetatable(ParticleSystem:GetEmitter())", {"PointEmitter"}},
        {"ParticleSystem:SetEmitter(Sprite) ParticleSystem:SetEmitter(DiskEmitter) "
         "return getmetatable(ParticleSystem:GetEmitter())",
         {"DiskEmitter"}},
        {"return ParticleSystem:IsInViewport(0.9), ParticleSystem:IsInViewport(1), "
         "ParticleSystem:IsInViewport(-1)",
         {"true", "false", "false"}},
        {"return ParticleSystem:IsInViewport('view')", {}},
        {"return getmetatable(ParticleSystem:Clone()), ParticleSystem:Clone():GetEmissionRate()",
         {"ParticleSystem", "5", "9"}},
    });
}

// "WarmUp" runs 100 updates a second; a script asks for ten seconds at most.
TEST_F(SoundParticleWordsTest, WarmUpIsBoundedAndResetStartsAfresh)
{
    // Particles that live 100 seconds and a system that lives 1000 both outlast the longest
    // warm-up, so neither runs out during it.
    Run("ParticleSystem:SetRecycleParticles(false) ParticleSystem:SetEmissionRate(1000, 1000) "
        "ParticleSystem:SetParticleLifeTime(100, 100) ParticleSystem:SetLifeTime(1000)");
    // Half of one update's hundredth of a second is cut down to no update at all, so the age stays
    // 0.
    Run("ParticleSystem:WarmUp(0.005)");
    EXPECT_EQ(Values("return ParticleSystem:GetAge()"), (Strings{"0"}));
    // Unbounded, this would ask for 1e32 updates, more than an integer counter can hold. The ten
    // second limit makes it 1000.
    Run("ParticleSystem:WarmUp(1e30)");
    // The age is a sum of many small steps and may miss 10 by a little, so it is rounded to the
    // nearest whole number.
    EXPECT_EQ(Values("return math.floor(ParticleSystem:GetAge() + 0.5)"), (Strings{"10"}));
    Run("ParticleSystem:Reset()");
}

TEST_F(SoundParticleWordsTest, JukeBoxWordsForwardToTheJukeBox)
{
    // A negative fade time reads back as 0, and the current track is -1 while none is chosen.
    // Choosing a playlist answers whether the name is known, and answers nothing when the name is
    // left out. The volume still reads 0 after 0.3 was asked for, as no music is playing. Each row
    // fetches the jukebox again because a Lua local ends with its chunk.
    ExpectRows({
        {"local j = Level:GetJukeBox() j:SetRepeat(true) j:SetShuffle(true) j:SetFadeTime(-1) "
         "return j:GetRepeat(), j:GetShuffle(), j:GetFadeTime(), j:GetCurrentTrack()",
         {"true", "true", "0", "-1"}},
        {"local j = Level:GetJukeBox() return j:SetCurrentPlaylist('Default'), j:SetCurrentPlaylist('none')",
         {"true", "false"}},
        {"local j = Level:GetJukeBox() j:PlayMusic() j:PlayMusic(7.5) j:NextTrack() j:SetMusicVolume(0.3) "
         "return j:IsPlaying(), j:GetMusicVolume()",
         {"false", "0"}},
        {"local j = Level:GetJukeBox() j:StopMusic() j:PauseMusic() j:RewindMusic() return "
         "j:GetCurrentTrack()",
         {"-1"}},
        {"return Level:GetJukeBox():SetCurrentPlaylist()", {}},
    });
}
} // namespace
