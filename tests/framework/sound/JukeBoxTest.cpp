#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "framework/loop/Zemira_Random.h"
#include "framework/sound/Zemira_Jukebox.h"
#include "tests/framework/support/SoundFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Patience.h"

using FrameworkTest::PlayedSeconds;
using FrameworkTest::SoundFixture;
using FrameworkTest::ToneFile;
using Zemira::JukeBox;

namespace
{
// Tracks whose lengths are exact in samples, so elapsed times land on them.
const std::string& OneSecond(int which = 0)
{
    static const std::string files[3] = {ToneFile("one0.wav", 1.0), ToneFile("one1.wav", 1.0, 22050, 550.0),
                                         ToneFile("one2.wav", 1.0, 22050, 660.0)};
    return files[which];
}

const std::string& TwoSeconds()
{
    static const std::string file = ToneFile("two.wav", 2.0);
    return file;
}

std::vector<Core::String> Names(const std::vector<std::string>& paths)
{
    std::vector<Core::String> names;
    for (const std::string& path : paths)
        names.emplace_back(path.c_str());
    return names;
}

Core::Pointer<JukeBox> MakeJukeBox(const std::vector<std::string>& paths)
{
    return new JukeBox(Names(paths));
}

class JukeBoxTest : public SoundFixture
{
protected:
    void TearDown() override
    {
        // The sources go with the engine; nothing of the music outlives the test.
        jukeBox = nullptr;
    }
    Core::Pointer<JukeBox> jukeBox;
};

TEST_F(JukeBoxTest, TheDefaultPlaylistHoldsOneTrackPerNameThatLoaded)
{
    jukeBox = MakeJukeBox({OneSecond(0), "/nonexistent/gone.wav", OneSecond(0), OneSecond(1)});
    Zemira::Playlist* list = jukeBox->GetCurrentPlaylist();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetName(), Core::String("Default"));
    EXPECT_EQ(list->GetOwner(), jukeBox.Get());
    ASSERT_EQ(list->GetTrackCount(), 3u);
    EXPECT_EQ(list->GetTrack(0)->fileName, Core::String(OneSecond(0).c_str()));
    EXPECT_EQ(list->GetTrack(1)->data, list->GetTrack(0)->data)
        << "a name given twice: two tracks of one sound";
    EXPECT_EQ(list->GetTrack(2)->fileName, Core::String(OneSecond(1).c_str()));
    EXPECT_EQ(jukeBox->GetCurrentTrack(), -1);
    EXPECT_FALSE(jukeBox->IsMusicOn());
    EXPECT_EQ(jukeBox->GetTargetVolume(), 1.0f);
    EXPECT_EQ(jukeBox->GetFadeTime(), 0.0f);
    EXPECT_FALSE(jukeBox->GetRepeat());
    EXPECT_FALSE(jukeBox->GetShuffle());
}

TEST_F(JukeBoxTest, TrackChoiceAndSettingsAtTheirEdges)
{
    jukeBox = MakeJukeBox({OneSecond(0), OneSecond(1), OneSecond(2)});
    jukeBox->SetMusicVolume(0.3f, 0.0f);
    EXPECT_EQ(jukeBox->GetTargetVolume(), 1.0f) << "no effect before the music starts";
    jukeBox->SetFadeTime(-1.0f);
    EXPECT_EQ(jukeBox->GetFadeTime(), 0.0f);

    ASSERT_TRUE(jukeBox->PlayMusic(7));
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 0) << "out of range without shuffle: the first track";
    ASSERT_TRUE(jukeBox->PlayMusic(2));
    jukeBox->NextTrack();
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 2) << "no wrap past the last track";
    jukeBox->PreviousTrack();
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 1);
    jukeBox->PreviousTrack();
    jukeBox->PreviousTrack();
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);
    EXPECT_EQ(jukeBox->GetCurrentSource()->GetSoundData(), jukeBox->GetSounds()[0]);

    jukeBox->SetMusicVolume(0.3f, 0.0f);
    jukeBox->Update(0.01f);
    EXPECT_EQ(jukeBox->GetMusicVolume(), 0.3f) << "reached at the next update";

    EXPECT_FALSE(jukeBox->SetCurrentPlaylist("nowhere"));
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 0) << "a refused switch changes nothing";
    Zemira::Playlist* empty = jukeBox->CreatePlaylist("empty");
    EXPECT_EQ(jukeBox->FindPlaylist("empty"), empty);
    ASSERT_TRUE(jukeBox->SetCurrentPlaylist("empty"));
    EXPECT_EQ(jukeBox->GetCurrentPlaylist(), empty);
    EXPECT_FALSE(jukeBox->IsMusicOn()) << "switching lists stops the music";
    EXPECT_EQ(jukeBox->GetCurrentSource(), nullptr);
    EXPECT_FALSE(jukeBox->PlayMusic(0)) << "nothing to play";
}

// One track, repeat on, no fade: the track starts again as soon as it ends,
// at the target volume at once. It ends either when the elapsed time reaches
// its length while it still sounds, or when the engine has stopped it.
TEST_F(JukeBoxTest, RepeatWithoutAFadeRestartsTheTrackAtOnce)
{
    jukeBox = MakeJukeBox({OneSecond()});
    jukeBox->SetRepeat(true);
    ASSERT_TRUE(jukeBox->PlayMusic(-1));
    jukeBox->SetMusicVolume(0.3f, 0.0f);
    const size_t sources = engine->GetSourceCount();
    // The mixer thread may start late on a loaded machine: wait for it.
    SoundTest::WaitFor([&] { return PlayedSeconds(jukeBox->GetCurrentSource()) > 0.1f; },
                       ::Test::kPatienceMs);

    jukeBox->Update(0.5f);
    EXPECT_EQ(jukeBox->GetMusicVolume(), 0.3f);
    const float playedBefore = PlayedSeconds(jukeBox->GetCurrentSource());
    ASSERT_GT(playedBefore, 0.05f);
    jukeBox->Update(0.5f);
    ASSERT_NE(jukeBox->GetCurrentSource(), nullptr);
    EXPECT_LT(PlayedSeconds(jukeBox->GetCurrentSource()), playedBefore / 2) << "a new copy from the start";
    EXPECT_EQ(jukeBox->GetElapsed(), 0.0f);
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr) << "the old copy of the same sound goes at once";
    EXPECT_EQ(engine->GetSourceCount(), sources);
    EXPECT_EQ(jukeBox->GetMusicVolume(), 0.3f);
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);
    EXPECT_TRUE(jukeBox->IsMusicOn());

    // A short track that the engine ends first, three times over.
    Core::Pointer<JukeBox> shortBox = MakeJukeBox({ToneFile("blip.wav", 0.05)});
    shortBox->SetRepeat(true);
    ASSERT_TRUE(shortBox->PlayMusic(-1));
    shortBox->SetMusicVolume(0.3f, 0.0f);
    int restarts = 0;
    const double deadline = ::Test::MonotonicMilliseconds() + ::Test::kPatienceMs;
    while (restarts < 3 && ::Test::MonotonicMilliseconds() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const bool ended = !engine->IsStarted(shortBox->GetCurrentSource());
        shortBox->Update(0.0f); // no elapsed time: only the engine's end counts
        ASSERT_NE(shortBox->GetCurrentSource(), nullptr) << "never a gap";
        if (ended)
        {
            ++restarts;
            EXPECT_TRUE(engine->IsStarted(shortBox->GetCurrentSource())) << "started again";
            EXPECT_EQ(shortBox->GetMusicVolume(), 0.3f) << "at the target at once";
        }
    }
    EXPECT_EQ(restarts, 3);
    EXPECT_EQ(engine->GetSourceCount(), sources + 1);
}

// One track, fade 0.5, repeat on: half a second before the end a new copy
// starts from silence and ramps to the target in 0.5 s; the old copy of the
// same sound is removed at once rather than fading against itself. The
// track is long enough to be streamed, and a streamed sound feeds one
// source at a time: the old copy must be gone before the new one is made.
TEST_F(JukeBoxTest, WithAFadeTheNewCopyRampsUpAndTheOldCopyGoesAtOnce)
{
    jukeBox = MakeJukeBox({ToneFile("streamed.wav", 6.0)});
    ASSERT_TRUE(jukeBox->GetSounds()[0]->IsStreamed());
    jukeBox->SetRepeat(true);
    jukeBox->SetFadeTime(0.5f);
    ASSERT_TRUE(jukeBox->PlayMusic(-1));
    const size_t sources = engine->GetSourceCount();
    EXPECT_EQ(jukeBox->GetMusicVolume(), 0.0f) << "from silence";
    // The mixer thread may start late on a loaded machine: wait for it.
    SoundTest::WaitFor([&] { return PlayedSeconds(jukeBox->GetCurrentSource()) > 0.1f; },
                       ::Test::kPatienceMs);
    for (float expected : {0.25f, 0.5f, 0.75f, 1.0f, 1.0f})
    {
        jukeBox->Update(0.125f);
        EXPECT_FLOAT_EQ(jukeBox->GetMusicVolume(), expected);
    }
    // 0.625 s played; the copy starts when 0.5 s remain, at 5.5 s.
    jukeBox->Update(4.75f);
    EXPECT_FLOAT_EQ(jukeBox->GetMusicVolume(), 1.0f);
    // The sources play on in real time: a new copy has played no more than
    // the time since the hand-over began (however long this thread waited),
    // where the old one would be anywhere in its queue.
    const auto handOver = std::chrono::steady_clock::now();
    jukeBox->Update(0.125f);
    ASSERT_NE(jukeBox->GetCurrentSource(), nullptr);
    EXPECT_TRUE(engine->IsPlaying(jukeBox->GetCurrentSource()));
    const float playedNew = PlayedSeconds(jukeBox->GetCurrentSource());
    const float since = std::chrono::duration<float>(std::chrono::steady_clock::now() - handOver).count();
    EXPECT_LT(playedNew, since + 0.05f) << "a new copy from the start";
    EXPECT_EQ(jukeBox->GetCurrentSource()->GetSoundData(), jukeBox->GetSounds()[0]);
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
    EXPECT_EQ(engine->GetSourceCount(), sources);
    EXPECT_FLOAT_EQ(jukeBox->GetMusicVolume(), 0.25f) << "ramping from 0 over 0.5 s";
    for (float expected : {0.5f, 0.75f, 1.0f})
    {
        jukeBox->Update(0.125f);
        EXPECT_FLOAT_EQ(jukeBox->GetMusicVolume(), expected);
    }
    EXPECT_FLOAT_EQ(jukeBox->GetElapsed(), 0.375f) << "the copy's own time";

    // Asked for the same track again while it plays: the same hand-over.
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    EXPECT_TRUE(engine->IsPlaying(jukeBox->GetCurrentSource()));
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
    EXPECT_EQ(engine->GetSourceCount(), sources);
}

// Two different tracks cross-fade: the old one falls to silence exactly at
// its end while the new one ramps up, both at the target over the fade time.
TEST_F(JukeBoxTest, DifferentTracksCrossFadeIntoEachOther)
{
    jukeBox = MakeJukeBox({OneSecond(0), OneSecond(1)});
    jukeBox->SetFadeTime(0.25f);
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    jukeBox->SetMusicVolume(0.8f, 0.25f);
    const size_t sources = engine->GetSourceCount();
    for (int i = 0; i < 11; ++i)
        jukeBox->Update(0.0625f);
    SoundSource* first = jukeBox->GetCurrentSource();
    EXPECT_FLOAT_EQ(first->GetGain(), 0.8f);
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);

    // At 0.75 s, 0.25 s remain: the fade starts.
    struct Step
    {
        float newGain, oldGain;
    };
    jukeBox->Update(0.0625f);
    ASSERT_EQ(jukeBox->GetFadingSource(), first);
    ASSERT_EQ(jukeBox->GetCurrentTrack(), 1);
    SoundSource* second = jukeBox->GetCurrentSource();
    EXPECT_EQ(engine->GetSourceCount(), sources + 1);
    for (const Step& step : {Step{0.2f, 0.6f}, Step{0.4f, 0.4f}, Step{0.6f, 0.2f}})
    {
        EXPECT_NEAR(second->GetGain(), step.newGain, 1e-5f);
        EXPECT_NEAR(first->GetGain(), step.oldGain, 1e-5f);
        jukeBox->Update(0.0625f);
    }
    EXPECT_NEAR(second->GetGain(), 0.8f, 1e-5f);
    // Silent at the track's end (float rounding may leave a trace of gain
    // for one more update); once silent it is removed.
    if (jukeBox->GetFadingSource())
    {
        EXPECT_NEAR(first->GetGain(), 0.0f, 1e-5f);
        jukeBox->Update(0.0625f);
    }
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr) << "silent: removed";
    EXPECT_EQ(engine->GetSourceCount(), sources);

    // At the end of the list (repeat off) the music stays on with nothing current.
    jukeBox->Update(1.0f);
    EXPECT_EQ(jukeBox->GetCurrentSource(), nullptr);
    EXPECT_TRUE(jukeBox->IsMusicOn());
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 1);
    for (int i = 0; i < 5; ++i)
        jukeBox->Update(0.25f);
    EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
    EXPECT_EQ(engine->GetSourceCount(), sources - 1);
}

// A repeat count of 2: the track plays three times in a row, from its
// start, before the list moves on (each time the engine ends it).
TEST_F(JukeBoxTest, ARepeatCountOfTwoPlaysTheTrackThreeTimes)
{
    jukeBox = MakeJukeBox({ToneFile("thrice.wav", 0.05), ToneFile("after.wav", 0.05, 22050, 880.0)});
    jukeBox->GetCurrentPlaylist()->GetTrack(0)->repeatCount = 2;
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    struct Play
    {
        int32_t track;
        int32_t repetition;
        SoundSource* source;
        bool operator==(const Play&) const = default;
    };
    std::vector<Play> plays{{0, 0, jukeBox->GetCurrentSource()}};
    const double deadline = ::Test::MonotonicMilliseconds() + ::Test::kPatienceMs;
    while (jukeBox->GetCurrentSource() && ::Test::MonotonicMilliseconds() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        jukeBox->Update(0.0f);
        const Play now{jukeBox->GetCurrentTrack(), jukeBox->GetRepetitionsPlayed(),
                       jukeBox->GetCurrentSource()};
        if (now.source && !(now == plays.back()))
            plays.push_back(now);
    }
    ASSERT_EQ(plays.size(), 4u);
    SoundSource* repeated = plays[0].source;
    EXPECT_EQ(plays[1], (Play{0, 1, repeated}));
    EXPECT_EQ(plays[2], (Play{0, 2, repeated}));
    EXPECT_EQ(plays[3].track, 1);
    EXPECT_EQ(plays[3].repetition, 0);
    EXPECT_EQ(jukeBox->GetCurrentSource(), nullptr) << "the list has ended";
    EXPECT_TRUE(jukeBox->IsMusicOn());
}

// Shuffle: every track once per pass, in an order drawn from the engine's
// generator; without repeat the music then ends, with repeat a new pass
// starts.
TEST_F(JukeBoxTest, ShufflePlaysEachTrackOncePerPass)
{
    std::set<int32_t> firsts;
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        SCOPED_TRACE(seed);
        Zemira::RandomSeed(seed);
        for (bool repeat : {false, true})
        {
            jukeBox = MakeJukeBox({OneSecond(0), OneSecond(1), OneSecond(2)});
            jukeBox->SetShuffle(true);
            jukeBox->SetRepeat(repeat);
            ASSERT_TRUE(jukeBox->PlayMusic(-1));
            std::vector<int32_t> order{jukeBox->GetCurrentTrack()};
            for (int i = 0; i < 5; ++i)
            {
                jukeBox->Update(1.5f); // past the track's end: the next one starts
                if (!jukeBox->GetCurrentSource())
                    break;
                order.push_back(jukeBox->GetCurrentTrack());
            }
            firsts.insert(order[0]);
            ASSERT_EQ(order.size(), repeat ? 6u : 3u);
            for (size_t pass = 0; pass < order.size(); pass += 3)
            {
                std::vector<int32_t> tracks(order.begin() + pass, order.begin() + pass + 3);
                std::sort(tracks.begin(), tracks.end());
                EXPECT_EQ(tracks, (std::vector<int32_t>{0, 1, 2}));
            }
        }
    }
    EXPECT_GT(firsts.size(), 1u) << "the first track is drawn too";
}

TEST_F(JukeBoxTest, MusicVolumeRampsToItsTargetAndStopsThere)
{
    jukeBox = MakeJukeBox({ToneFile("five.wav", 5.0)});
    ASSERT_TRUE(jukeBox->PlayMusic(-1));
    jukeBox->SetMusicVolume(0.2f, 0.0f);
    jukeBox->Update(0.01f);
    ASSERT_FLOAT_EQ(jukeBox->GetMusicVolume(), 0.2f);

    struct Case
    {
        float volume, time;
        std::vector<std::pair<float, float>> steps; // dt, gain after
    };
    // Five seconds of music hold the 3.9 s of these steps.
    for (const Case& c : {Case{1.0f, 2.0f, {{0.5f, 0.4f}, {0.5f, 0.6f}, {1.5f, 1.0f}}},
                          Case{0.5f, 1.0f, {{0.4f, 0.8f}, {1.0f, 0.5f}}}})
    {
        jukeBox->SetMusicVolume(c.volume, c.time);
        EXPECT_EQ(jukeBox->GetTargetVolume(), c.volume);
        for (const auto& [dt, gain] : c.steps)
        {
            jukeBox->Update(dt);
            EXPECT_NEAR(jukeBox->GetMusicVolume(), gain, 1e-5f) << c.volume << " after " << dt;
        }
    }
}

// Stopping fades the current track out over the fade time and starts the
// list afresh; without a fade the track goes at the next update.
TEST_F(JukeBoxTest, StoppingFadesTheTrackOutAndStartsTheListAfresh)
{
    for (float fade : {0.5f, 0.0f})
    {
        SCOPED_TRACE(fade);
        jukeBox = MakeJukeBox({OneSecond(), TwoSeconds()});
        jukeBox->SetFadeTime(fade);
        const size_t idle = engine->GetSourceCount();
        ASSERT_TRUE(jukeBox->PlayMusic(0));
        jukeBox->Update(1.25f); // the first track is over
        jukeBox->Update(0.25f);
        SoundSource* playing = jukeBox->GetCurrentSource();
        ASSERT_NE(playing, nullptr);
        ASSERT_EQ(jukeBox->GetCurrentTrack(), 1);
        ASSERT_TRUE(jukeBox->GetCurrentPlaylist()->GetTrack(0)->played);
        ASSERT_FLOAT_EQ(playing->GetGain(), 1.0f);
        EXPECT_EQ(engine->GetSourceCount(), idle + 1);

        jukeBox->StopMusic();
        EXPECT_FALSE(jukeBox->IsMusicOn());
        EXPECT_EQ(jukeBox->GetCurrentTrack(), -1);
        EXPECT_EQ(jukeBox->GetCurrentSource(), nullptr);
        EXPECT_EQ(jukeBox->GetFadingSource(), playing);
        EXPECT_FALSE(jukeBox->GetCurrentPlaylist()->GetTrack(0)->played) << "the list starts afresh";
        if (fade > 0.0f)
        {
            jukeBox->Update(0.25f);
            EXPECT_FLOAT_EQ(playing->GetGain(), 0.5f);
        }
        jukeBox->Update(0.25f);
        EXPECT_EQ(jukeBox->GetFadingSource(), nullptr);
        EXPECT_EQ(engine->GetSourceCount(), idle) << "handed back to the engine";
    }
}

TEST_F(JukeBoxTest, APausedTrackNeitherCountsTimeNorMovesOn)
{
    jukeBox = MakeJukeBox({OneSecond(0), OneSecond(1)});
    ASSERT_TRUE(jukeBox->PlayMusic(0));
    jukeBox->Update(0.25f);
    SoundSource* source = jukeBox->GetCurrentSource();
    jukeBox->PauseMusic();
    EXPECT_FALSE(jukeBox->IsPlaying());
    for (int i = 0; i < 4; ++i)
        jukeBox->Update(1.0f);
    EXPECT_EQ(jukeBox->GetCurrentSource(), source);
    EXPECT_EQ(jukeBox->GetCurrentTrack(), 0);
    EXPECT_FLOAT_EQ(jukeBox->GetElapsed(), 0.25f);

    jukeBox->RewindMusic();
    EXPECT_EQ(jukeBox->GetElapsed(), 0.0f);
    ASSERT_TRUE(jukeBox->PlayMusic(0)) << "the way to resume: the track afresh";
    EXPECT_TRUE(jukeBox->IsPlaying());
}

// The level runs its jukebox every frame after its layers, and stops the
// music when it ends.
TEST(JukeBoxLevelTest, TheLevelRunsItsJukeBoxAndStopsItsMusicAtTheEnd)
{
    const std::string track = TwoSeconds();
    Core::Pointer<JukeBox> music;
    ::Test::GameHarness harness;
    auto* factory = new ::Test::TestLevelFactory();
    factory->AddLevel("music",
                      [&](Zemira::Level& level)
                      {
                          music = new JukeBox(Names({track}));
                          music->SetRepeat(true);
                          music->PlayMusic(-1);
                          level.SetJukeBox(music.Get());
                      });
    factory->AddLevel("quiet");
    Zemira::Game& game = harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
    harness.RunFrames(8);
    ASSERT_TRUE(music);
    EXPECT_NEAR(music->GetElapsed(), 6.0f / 60.0f, 1e-5f) << "six updates of a sixtieth";
    EXPECT_TRUE(music->IsMusicOn());

    game.GoToLevel(1.0);
    harness.RunFrames(2);
    EXPECT_FALSE(music->IsMusicOn());
    EXPECT_EQ(music->GetCurrentSource(), nullptr);
}
} // namespace
