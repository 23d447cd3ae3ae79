/*
 * Plays the whole game by scripted input and checks that a replay repeats its recording update for
 * update. After each update that ran, the game is boiled down to a readable summary and a digest
 * of its objects, and these states form a trace. RecordAndReplay makes one trace while recording
 * and one while playing back, and ExpectSameUpdates looks for the first place where they part. The
 * route helpers build on each other: IntroToMenu has to come before MenuToPlay, as each starts
 * from the level the other leaves.
 */
#include "tests/game/support/ReplayTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iomanip>
#include <sstream>
#include <unistd.h>

#include "foundation/core/Core_Random.h"
#include "foundation/input/Input_KeyTable.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "game/actors/The_Varnok_CameraClass.h"
#include "game/actors/The_Varnok_PlayerClass.h"
#include "game/levels/The_Varnok_ConversationEngine.h"
#include "game/levels/The_Varnok_MenuLevel.h"
#include "game/levels/The_Varnok_TutorialLevel.h"
#include "tests/game/support/GameTestSupport.h"

namespace GameTest
{
namespace
{
// FNV-1a over the bytes of the values added.
struct Digest
{
    uint64_t value = 14695981039346656037ull;

    // Each byte is mixed in before the multiplication, so the result depends on the order of the
    // values as well as on the values.
    void Bytes(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i)
        {
            value ^= bytes[i];
            value *= 1099511628211ull;
        }
    }
    // Hashes the raw bytes of the value, so floats must match bit for bit: 0.0 and -0.0 give
    // different digests. A type with padding does not belong here, since its padding bytes would
    // count too.
    template <class T> void Add(const T& v) { Bytes(&v, sizeof v); }
    // The closing zero is hashed as well, which keeps neighbouring texts apart: "ab" then "c"
    // differs from "a" then "bc".
    void Text(const char* text) { Bytes(text, std::char_traits<char>::length(text) + 1); }
    void Text(const Core::String& text) { Text(text.c_str()); }
};

// The state the game's modules share.
struct StoryState
{
    int32_t enemiesAlive, actIndex, conversationIndex, objectiveCount;
    uint8_t act1BuildPending, act2BuildPending, act3BuildPending, act4BuildPending, finalActBuildPending;
    uint8_t mayShoot, objectiveFound, timeAttack, paused;

    static StoryState Of(const MyGame& game)
    {
        // The values fill the members by position, so this list must keep the order in which they
        // are declared above. A new member needs a line here and in ApplyTo.
        return {game.enemiesAlive,
                game.actIndex,
                game.conversationIndex,
                game.objectiveCount,
                game.act1BuildPending,
                game.act2BuildPending,
                game.act3BuildPending,
                game.act4BuildPending,
                game.finalActBuildPending,
                game.mayShoot,
                game.objectiveFound,
                game.timeAttack,
                game.paused};
    }
    void ApplyTo(MyGame& game) const
    {
        game.enemiesAlive = enemiesAlive;
        game.actIndex = actIndex;
        game.conversationIndex = conversationIndex;
        game.objectiveCount = objectiveCount;
        game.act1BuildPending = act1BuildPending;
        game.act2BuildPending = act2BuildPending;
        game.act3BuildPending = act3BuildPending;
        game.act4BuildPending = act4BuildPending;
        game.finalActBuildPending = finalActBuildPending;
        game.mayShoot = mayShoot;
        game.objectiveFound = objectiveFound;
        game.timeAttack = timeAttack;
        game.paused = paused;
    }
};

void DigestObject(Digest& digest, const Zemira::GameObject& object)
{
    digest.Text(object.GetClassName());
    digest.Text(object.GetName());
    digest.Add(object.GetPositionRef().x);
    digest.Add(object.GetPositionRef().y);
    digest.Add(object.GetRotationAngle());
    float sx = 0.0f;
    float sy = 0.0f;
    object.GetScale(sx, sy);
    digest.Add(sx);
    digest.Add(sy);
    digest.Add(object.GetOpacity());
    const Math::Vector4D& color = object.GetModulationColor();
    digest.Add(color.x);
    digest.Add(color.y);
    digest.Add(color.z);
    digest.Add(color.w);
    digest.Add(object.GetVisible());
    Math::Vector2D velocity;
    object.GetVelocity(velocity);
    digest.Add(velocity.x);
    digest.Add(velocity.y);
    // Animation and frame exist only on sprites; other objects end with their velocity.
    if (const auto* sprite = dynamic_cast<const Zemira::Sprite*>(&object))
    {
        digest.Add(sprite->GetCurrentAnimationIndex());
        digest.Add(sprite->GetCurrentFrameIndex());
    }
}
} // namespace

// Walks the level's objects in the order the level lists them, so a changed order changes the
// digest even when the objects are the same. The counts and story values go into the summary, to
// show a reader where two runs part.
UpdateState DescribeUpdate(const MyGame& game)
{
    Zemira::Level* level = game.GetCurrentLevel();
    std::vector<Zemira::GameObject*> objects;
    level->GetGameObjects(objects);
    Digest digest;
    size_t rooms = 0;
    size_t enemies = 0;
    size_t trails = 0;
    size_t shots = 0;
    for (const Zemira::GameObject* object : objects)
    {
        DigestObject(digest, *object);
        const Core::String& name = object->GetName();
        rooms += name == "room" || name == "enclosedRoom" || name == "ActEnclosedRoom";
        // The whole name has to match, so the template "enemy0" is not counted as an enemy.
        enemies += name == "enemy";
        trails += name == "trail";
        shots += name == "bullet";
    }

    std::ostringstream line;
    // Nine significant digits are enough to tell any two different floats apart, so the text hides
    // no small drift. The random state is included because one extra or missing draw shows here at
    // once, before it changes an object.
    line << std::setprecision(9) << level->GetName().c_str() << " objects " << objects.size() << " act "
         << game.actIndex << " conversation " << game.conversationIndex << " alive " << game.enemiesAlive
         << " mayShoot " << int(game.mayShoot) << " paused " << int(game.paused) << " timeAttack "
         << int(game.timeAttack) << " rooms " << rooms << " enemies " << enemies << " trails " << trails
         << " shots " << shots << " random " << Core::GetRandomState();
    if (const auto* menu = dynamic_cast<const MenuLevel*>(level))
        line << " selection " << menu->selection;
    if (const auto* tutorial = dynamic_cast<const TutorialLevel*>(level))
        line << " page " << tutorial->page;
    // Built apart from the line because it is used twice: inside the summary and alone as the
    // state's player text.
    std::ostringstream walker;
    walker << std::setprecision(9);
    if (const PlayerClass* player = FindObject<PlayerClass>("player"))
    {
        walker << "player " << player->GetPositionX() << "," << player->GetPositionY() << " speed "
               << player->speed;
        if (player->shadow)
            walker << " shadow " << player->shadow->GetPositionX() << "," << player->shadow->GetPositionY();
    }
    else
    {
        walker << "none";
    }
    line << " " << walker.str();
    if (const CameraClass* camera = FindObject<CameraClass>("camera0"))
        line << " fov " << camera->GetFOV() << " camera " << camera->GetPosition().x << ","
             << camera->GetPosition().y;
    if (const ConversationEngine* text = FindObject<ConversationEngine>("ConversationObject"))
    {
        // The shown text goes into the digest only; the summary carries just how far it has been
        // revealed.
        digest.Text(text->shownText);
        line << " told " << text->revealIndex;
    }

    UpdateState state;
    state.summary = line.str();
    state.player = walker.str();
    // The summary is hashed last, so the digest also covers values that belong to no object, such
    // as the act and the random state.
    digest.Text(state.summary.c_str());
    state.digest = digest.value;
    return state;
}

ScriptedGame::ScriptedGame()
{
    // Each story text is replaced by one line holding its own name. They are written before the
    // game is created, so it can find them from the start.
    for (const char* name : {"intro", "act2", "act3", "act4", "act5", "report", "report2"})
        scripts.Write(std::string(name) + ".varnok", std::string(name) + "\n");
    game = &harness.Start(new NotedGame(new MyLevelFactory(), ::Test::GameHarness::Settings(kWidth, kHeight),
                                        MyGame::kStartLevel));
}

ScriptedGame::~ScriptedGame()
{
    // Names are listed before it is known whether the game writes them; removing one that does not
    // exist fails and the result is ignored.
    for (const std::string& name : written)
        std::remove((std::string(Zemira::Game::GetDirectory().c_str()) + "/Saves/" + name).c_str());
}

std::string ScriptedGame::LevelName() const
{
    Zemira::Level* level = game->GetCurrentLevel();
    return level ? level->GetName().ToStdString() : std::string();
}

void ScriptedGame::Frame(std::vector<UpdateState>* trace)
{
    // The event runs before the frame and gets the index of the update about to be made. Moving
    // nextEvent past that index keeps it from firing twice when a frame makes no update: with 5
    // states in the trace it fires for 5 and sets 6, and a repeated frame still at 5 skips it.
    if (events && trace && trace->size() >= nextEvent)
    {
        nextEvent = trace->size() + 1;
        events(trace->size());
    }
    const int64_t before = game->updates;
    harness.RunFrame();
    // A frame without an update adds nothing, so trace indexes count updates, not frames.
    if (trace && game->updates != before)
        trace->push_back(DescribeUpdate(*game));
}

void ScriptedGame::Updates(int32_t n, std::vector<UpdateState>* trace)
{
    // Counts updates, not frames, and the frame limit keeps a stalled game from looping forever:
    // for one update at most 6 frames run before the check below fails.
    const int64_t target = game->updates + n;
    // A frame without an update follows each switch and load, no more.
    for (int32_t frames = 0; game->updates < target && frames < 3 * n + 3; ++frames)
        Frame(trace);
    ASSERT_EQ(game->updates, target);
}

// Key down and key up each get an update of their own, so one tap adds two states to a trace.
void ScriptedGame::Tap(int32_t key, std::vector<UpdateState>* trace)
{
    harness.PressKey(key);
    Updates(1, trace);
    harness.ReleaseKey(key);
    Updates(1, trace);
}

void ScriptedGame::IntroToMenu()
{
    // Frame 1 builds the intro, frame 2 takes no time; the third updates.
    Updates(1);
    Tap(Input::kKeyEnter);
    ASSERT_EQ(LevelName(), "menu");
    // The pointer goes at once to the left edge of the menu's view, where it
    // touches no button, and Up brings the highlight back to "start".
    harness.MoveMouse(0, kHeight / 2);
    Zemira::Sprite* cursor = FindObject<Zemira::Sprite>("cursor");
    ASSERT_NE(cursor, nullptr);
    // Both positions are set, so the cursor does not appear to sweep across the buttons on its way
    // to the edge.
    cursor->SetPosition(-512.0f, 0.0f);
    cursor->SetOldPosition(Math::Point2D(-512.0f, 0.0f));
    // The menu takes Enter once the keys have rested for the double-click
    // time after the press that opened it.
    Updates(kMenuKeysRest);
    for (int32_t i = 0; i < 4; ++i)
        Tap(Input::kKeyUp);
    ASSERT_EQ(static_cast<MenuLevel*>(game->GetCurrentLevel())->selection, 1);
}

void ScriptedGame::MenuToPlay()
{
    Tap(Input::kKeyEnter);
    ASSERT_EQ(LevelName(), "Tutorial");
    for (int32_t page = 1; page <= TutorialLevel::kEndPage; ++page)
        Tap(Input::kKeySpace);
    Updates(1);
    ASSERT_EQ(LevelName(), "level1");
    // Space drops the rest of a line; its fade still takes 41 updates.
    for (int32_t i = 0; i < 60 && game->conversationIndex < 2; ++i)
        Tap(Input::kKeySpace);
    ASSERT_EQ(game->conversationIndex, 2);
    Updates(2);
    ASSERT_EQ(FindObject<Zemira::GameObject>("ActEnclosedRoom"), nullptr);
}

std::string ScriptedGame::SaveName(const std::string& name)
{
    // The test's name and the process id keep tests running at the same time from sharing a save.
    const std::string full = std::string("replaytest_") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                             std::to_string(getpid()) + "_" + name;
    // Lists six names for cleanup: the plain name and two suffixed ones, each also with ".tmp".
    for (const char* suffix : {"", "_gameSaved", "_replayData"})
    {
        written.push_back(full + suffix);
        written.push_back(full + suffix + ".tmp");
    }
    return full;
}

// Records while the script runs, then plays the recording back with the same events at the same
// update indexes. The script must pass the given trace to each update it makes, or the count of
// replay frames will not match. On return, both traces are ready for ExpectSameUpdates.
void ScriptedGame::RecordAndReplay(const std::function<void(std::vector<UpdateState>&)>& script,
                                   std::vector<UpdateState>& recorded, std::vector<UpdateState>& played,
                                   Event worldEvents)
{
    const std::string name = SaveName("replay");
    written.push_back("gameSaved_OnReplayStart");
    ASSERT_FALSE(game->IsRecording());
    // The game's story state is no part of a save (nor of a replay): the
    // replay is given the one its recording began with.
    const StoryState story = StoryState::Of(*game);
    game->ReplayRecordingStart(name.c_str());
    events = worldEvents;
    // Reset before each of the two runs, so events begin again at update 0 with an empty trace.
    nextEvent = 0;
    script(recorded);
    events = nullptr;
    ASSERT_EQ(game->GetReplayFrames().size(), recorded.size());
    game->ReplayRecordingStop();
    Updates(1);
    // The update in which recording stopped is not part of the replay.
    ASSERT_FALSE(recorded.empty());
    // A script of 100 updates therefore leaves 99 states to compare, and the playback below runs
    // 99 updates.
    recorded.pop_back();

    // Playback runs on another day and later on the millisecond clock: what
    // reads the live clocks instead of the replay's would part from it.
    ::Test::VirtualClock::SetCalendarSeconds(2.0e9);
    story.ApplyTo(*game);
    game->ReplayStart(name.c_str());
    events = worldEvents;
    nextEvent = 0;
    Updates(static_cast<int32_t>(recorded.size()), &played);
    events = nullptr;
    EXPECT_FALSE(game->IsPlaying()) << "the last record plays in the update the replay stops";
    // The next update brings back the game the replay interrupted.
    Updates(1);
}

// Stops at the first difference, since later updates usually differ as a result of it. When the
// summaries agree, the difference lies in what only the digest covers, and the message says so.
void ExpectSameUpdates(const std::vector<UpdateState>& recorded, const std::vector<UpdateState>& played)
{
    ASSERT_EQ(played.size(), recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i)
    {
        if (played[i] != recorded[i])
        {
            ADD_FAILURE() << "update " << i << " of " << recorded.size() << " parts from the recording:\n"
                          << "recorded: " << recorded[i].summary << "\n"
                          << "replayed: " << played[i].summary
                          << (played[i].summary == recorded[i].summary ? "\n(the objects differ)" : "");
            return;
        }
    }
}
} // namespace GameTest
