#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/input/Input_KeyTable.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "game/actors/The_Varnok_Act1TriggerClass.h"
#include "game/actors/The_Varnok_CameraClass.h"
#include "game/actors/The_Varnok_PlayerClass.h"
#include "game/actors/The_Varnok_RoomClass.h"
#include "game/levels/The_Varnok_ConversationEngine.h"
#include "game/levels/The_Varnok_Level1.h"
#include "tests/game/support/GameTestSupport.h"
#include "tests/game/support/PlayTestSupport.h"

namespace
{
using GameTest::Teleport;
using Place = std::pair<float, float>;

// The play level of the game's own content, with story files of one short
// line each so that conversations end quickly.
struct ShortStoryPlayLevel
{
    explicit ShortStoryPlayLevel(int32_t width = 256, int32_t height = 192)
        : running(MakeScripts(scripts), width, height)
    {
    }

    static uint32_t MakeScripts(GameTest::ScriptFolder& folder)
    {
        for (const char* name : {"intro", "act2", "act3", "act4", "act5", "report", "report2"})
            folder.Write(std::string(name) + ".varnok", std::string(name) + "\n");
        return 0;
    }

    MyGame& State() const { return *running.game; }
    Level1& Level() const { return *static_cast<Level1*>(running.game->GetCurrentLevel()); }
    PlayerClass& Player() const { return *FindObject<PlayerClass>("player"); }
    ConversationEngine& Text() const { return *FindObject<ConversationEngine>("ConversationObject"); }
    void Update(int32_t n = 1) { running.harness.RunFrames(n); }

    // The live objects of that name, every layer.
    std::vector<Zemira::GameObject*> All(const char* name) const
    {
        std::vector<Zemira::GameObject*> objects;
        Level().GetGameObjectsByName(name, objects);
        return objects;
    }
    size_t Count(const char* name) const { return All(name).size(); }
    std::set<Place> Places(const char* name) const
    {
        std::set<Place> places;
        for (const Zemira::GameObject* object : All(name))
            places.insert({object->GetPositionX(), object->GetPositionY()});
        return places;
    }

    // Space until the conversation index moves on.
    void FinishConversation()
    {
        const int32_t index = State().conversationIndex;
        for (int32_t i = 0; i < 400 && State().conversationIndex == index; ++i)
        {
            running.harness.PressKey(Input::kKeySpace);
            Update();
            running.harness.ReleaseKey(Input::kKeySpace);
            Update();
        }
        ASSERT_EQ(State().conversationIndex, index + 1);
    }

    // The player walks onto the place from 40 units to its right: a
    // teleport beside it (which the swept test takes as the player's
    // previous place too), then one short step. The step shows in the
    // collision results at the end of the next update, so the second
    // update acts on it.
    void StepOnto(float x, float y)
    {
        Teleport(Player(), x + 40.0f, y);
        Update();
        Player().SetPosition(x, y);
    }
    void Touch(float x, float y)
    {
        StepOnto(x, y);
        Update(2);
    }

    void SaveScreenshot(const std::string& name) { GameTest::SaveScreenshotIfAsked(State(), name); }

    GameTest::ScriptFolder scripts;
    GameTest::RunningGame running;
};

// The places, less those a cloud clears at once: within 100 of the player.
std::set<Place> AwayFromPlayer(const std::set<Place>& places)
{
    const PlayerClass& player = *FindObject<PlayerClass>("player");
    std::set<Place> away;
    for (const Place& p : places)
    {
        const float dx = p.first - player.GetPositionX();
        const float dy = p.second - player.GetPositionY();
        if (dx * dx + dy * dy >= 100.0f * 100.0f)
            away.insert(p);
    }
    return away;
}

std::set<Place> GridCentres()
{
    std::set<Place> centres;
    for (int32_t c = 0; c < 9; ++c)
        for (int32_t r = 0; r < 9; ++r)
            centres.insert({(c - 4) * 256.0f, (r - 4) * 256.0f});
    return centres;
}

// The first update lays out act 1: the 9 x 9 grid of rooms under their
// ceilings, the cage around the player and the act-1 trigger with its glow.
TEST(Level1Test, TheFirstUpdateLaysOutTheGridTheCageAndTheFirstTrigger)
{
    ShortStoryPlayLevel play;
    play.Update(2);
    EXPECT_EQ(play.State().act1BuildPending, 1);
    play.Update();
    MyGame& state = play.State();
    EXPECT_EQ(state.act1BuildPending, 0);
    EXPECT_EQ(state.actIndex, 1);
    EXPECT_EQ(state.conversationIndex, 1);
    EXPECT_EQ(state.objectiveCount, 1);

    EXPECT_EQ(play.Count("room"), 81u);
    EXPECT_EQ(play.Count("ceiling"), 81u);
    EXPECT_EQ(play.Places("room"), GridCentres());
    EXPECT_EQ(play.Places("ceiling"), GridCentres());
    std::set<uint32_t> frames;
    for (Zemira::GameObject* object : play.All("room"))
    {
        auto* room = dynamic_cast<RoomClass*>(object);
        ASSERT_NE(room, nullptr);
        EXPECT_TRUE(room->GetVisible());
        frames.insert(room->GetCurrentFrameIndex());
    }
    EXPECT_EQ(frames, (std::set<uint32_t>{0, 1, 2}));
    for (Zemira::GameObject* ceiling : play.All("ceiling"))
        EXPECT_NE(dynamic_cast<RoomClass*>(ceiling), nullptr);

    ASSERT_EQ(play.Count("ActEnclosedRoom"), 1u);
    auto& cage = *FindObject<RoomClass>("ActEnclosedRoom");
    EXPECT_EQ(cage.GetPosition(), Math::Point2D(0.0f, 0.0f));
    EXPECT_EQ(cage.GetCurrentFrameIndex(), 3u);
    EXPECT_EQ(cage.GetZOrder(), 0.3f);
    EXPECT_TRUE(cage.GetVisible());

    // The template keeps its name and its place; the copy stands in the corner.
    EXPECT_EQ(play.Places("act1"), (std::set<Place>{{10000.0f, 10000.0f}, {-1024.0f, 1024.0f}}));
    EXPECT_EQ(play.Places("act"), (std::set<Place>{{-1024.0f, 1024.0f}}));
    EXPECT_TRUE(FindObject<Zemira::ParticleSystem>("act")->GetVisible());
    EXPECT_TRUE(FindObject<Zemira::Sprite>("reticule")->GetVisible());
    EXPECT_EQ(play.Count("triggerAct") + play.Count("smokeAct") + play.Count("endTrigger1"), 0u);
}

// The story mode: each conversation's end opens the cage, each corner's
// trigger moves the act on and lays out the next, and the final act waits
// for the fifth conversation to end.
TEST(Level1Test, TeleportingToEachCornerPlaysTheActsInTurn)
{
    // Pictures of each act when asked, at the game's own size.
    const bool pictures = std::getenv("GAME_SCREENSHOT_DIR") != nullptr;
    ShortStoryPlayLevel play(pictures ? 1024 : 256, pictures ? 768 : 192);
    MyGame& state = play.State();
    play.Update(3);
    EXPECT_EQ(play.Text().GetText(), "i");
    play.SaveScreenshot("act1");
    play.FinishConversation();
    play.Update();
    EXPECT_EQ(play.Count("ActEnclosedRoom"), 0u) << "the intro's end opens the cage";

    // Act 1's corner; the touch is acted on in the second update, and lets
    // the view recover and the jitter start again from nothing (the camera,
    // which updates after the trigger, adds its first step at once).
    CameraClass& camera = *FindObject<CameraClass>("camera0");
    camera.shakeAmount = 1.0f;
    camera.SetFOV(40.0f);
    play.StepOnto(-1024.0f, 1024.0f);
    play.Update();
    EXPECT_EQ(state.actIndex, 1) << "the collision results lag one frame";
    play.Update();
    EXPECT_EQ(state.actIndex, 2);
    EXPECT_EQ(state.act2BuildPending, 1);
    EXPECT_EQ(camera.recovering, 1);
    EXPECT_EQ(camera.shakeAmount, CameraClass::kShakeGrowth);
    EXPECT_EQ(play.Text().line, "");
    EXPECT_EQ(play.Text().scriptOpen, 0);
    play.Update();
    EXPECT_EQ(state.act2BuildPending, 0);
    EXPECT_EQ(play.Places("act2"), (std::set<Place>{{10000.0f, 10000.0f}, {1024.0f, -1024.0f}}));
    EXPECT_EQ(play.Places("act"), (std::set<Place>{{1024.0f, -1024.0f}}))
        << "the old glow went with its trigger";
    EXPECT_EQ(play.Places("act1"), (std::set<Place>{{10000.0f, 10000.0f}}));
    EXPECT_EQ(play.Places("trigger"), (std::set<Place>{{10000.0f, 10000.0f}, {1024.0f, -1024.0f}}));
    EXPECT_EQ(play.Places("smokeAct"), (std::set<Place>{{1024.0f, -1024.0f}}));
    EXPECT_EQ(play.Places("ActEnclosedRoom"), (std::set<Place>{{-1024.0f, 1024.0f}}));
    play.SaveScreenshot("act2");

    // The act-2 file waits for the empty line of the trigger to fade.
    play.FinishConversation();
    EXPECT_EQ(state.conversationIndex, 3);
    play.Update();
    EXPECT_EQ(play.Count("ActEnclosedRoom"), 0u);

    play.Touch(1024.0f, -1024.0f);
    EXPECT_EQ(state.actIndex, 3);
    play.Update();
    const size_t spawns3 = play.Count("triggerAct");
    EXPECT_GT(spawns3, 0u);
    EXPECT_LT(spawns3, 81u);
    EXPECT_EQ(AwayFromPlayer(play.Places("triggerAct")), play.Places("smokeAct"))
        << "every act-3 spawn point under its smoke (the act-2 smoke cleared when the player came)";
    EXPECT_EQ(play.Places("act"), (std::set<Place>{{1024.0f, 1024.0f}}));
    EXPECT_EQ(play.Places("ActEnclosedRoom"), (std::set<Place>{{1024.0f, -1024.0f}}));
    play.SaveScreenshot("act3");
    play.FinishConversation();
    play.Update();

    play.Touch(1024.0f, 1024.0f);
    EXPECT_EQ(state.actIndex, 4);
    play.Update();
    EXPECT_EQ(play.Places("act"), (std::set<Place>{{-1024.0f, -1024.0f}}));
    EXPECT_EQ(play.Places("ActEnclosedRoom"), (std::set<Place>{{1024.0f, 1024.0f}}));
    EXPECT_EQ(AwayFromPlayer(play.Places("triggerAct")), play.Places("smokeAct"))
        << "act 3's spawns were replaced";
    play.SaveScreenshot("act4");
    play.FinishConversation();
    play.Update();

    // Act 4's trigger asks for the final act; it waits for conversation 6.
    camera.shakeAmount = 1.0f;
    camera.recovering = 0;
    play.Touch(-1024.0f, -1024.0f);
    EXPECT_EQ(state.actIndex, 5);
    EXPECT_EQ(state.finalActBuildPending, 1);
    EXPECT_EQ(camera.recovering, 1);
    EXPECT_GT(camera.shakeAmount, 1.0f) << "act 4 leaves the jitter, which goes on growing";
    EXPECT_FALSE(FindObject<Zemira::Sprite>("fadeOverlay")->GetVisible());
    play.Update(30);
    EXPECT_EQ(play.Count("endTrigger1"), 0u);
    EXPECT_EQ(play.Count("ceiling"), 81u);
    EXPECT_EQ(play.Count("smokeAct"), 0u) << "every act cloud clears in act 5";
    play.SaveScreenshot("act5");

    const size_t enemiesBefore = play.Count("enemy");
    play.FinishConversation();
    EXPECT_EQ(state.conversationIndex, 6);
    EXPECT_EQ(state.finalActBuildPending, 0);
    EXPECT_EQ(play.Count("ceiling"), 0u);
    // An end spawn on every cell: each joined the layer in the update after
    // the build and at once released four enemies within 50 units of its
    // cell's centre, then went.
    EXPECT_EQ(play.Count("endTrigger1"), 0u);
    const std::vector<Zemira::GameObject*> enemies = play.All("enemy");
    ASSERT_EQ(enemies.size(), enemiesBefore + 324u);
    std::map<Place, int32_t> releasedPerCell;
    for (size_t i = enemiesBefore; i < enemies.size(); ++i)
    {
        const float x = enemies[i]->GetPositionX();
        const float y = enemies[i]->GetPositionY();
        const Place cell{std::round(x / 256.0f) * 256.0f, std::round(y / 256.0f) * 256.0f};
        EXPECT_LE(std::abs(x - cell.first), 50.0f);
        EXPECT_LE(std::abs(y - cell.second), 50.0f);
        ++releasedPerCell[cell];
    }
    std::set<Place> cells;
    for (const auto& [cell, count] : releasedPerCell)
    {
        cells.insert(cell);
        EXPECT_EQ(count, 4);
    }
    EXPECT_EQ(cells, GridCentres());
    EXPECT_EQ(play.Places("smoke5"), GridCentres());
    EXPECT_EQ(play.Player().speed, 0.1f);
    EXPECT_TRUE(FindObject<Zemira::Sprite>("fadeOverlay")->GetVisible());
    play.Update();
    EXPECT_EQ(play.Count("room"), 0u) << "the grid's rooms go in the last stage";
    play.Update(20);
    play.SaveScreenshot("finale");
}

// In the time trial the act-1 trigger is the first objective; each
// objective reached places the next at random with its spawn points, and
// no act after the first is ever laid out or told.
TEST(Level1Test, TheTimeTrialPlacesObjectivesInsteadOfActs)
{
    ShortStoryPlayLevel play;
    MyGame& state = play.State();
    play.Update(1);
    state.timeAttack = 1;
    play.Update(2);
    play.FinishConversation();
    play.Update();

    play.Touch(-1024.0f, 1024.0f);
    EXPECT_EQ(state.actIndex, 1);
    EXPECT_EQ(state.objectiveCount, 1);
    EXPECT_EQ(play.Text().line, " Objectives found: 1");
    play.Update();
    EXPECT_EQ(state.objectiveFound, 0);
    const Level1& level = play.Level();
    EXPECT_EQ(level.objectiveX % 256, 0);
    EXPECT_EQ(level.objectiveY % 256, 0);
    EXPECT_LE(std::abs(level.objectiveX), 1024);
    EXPECT_LE(std::abs(level.objectiveY), 1024);
    const Place objective{float(level.objectiveX), float(level.objectiveY)};
    EXPECT_EQ(play.Places("actAttack"), (std::set<Place>{objective}));
    EXPECT_EQ(play.Count("timeAttackTrigger"), 2u);
    EXPECT_GT(play.Count("dynamicTrigger"), 0u);
    EXPECT_EQ(AwayFromPlayer(play.Places("dynamicTrigger")), play.Places("smokeAttack"));
    EXPECT_EQ(play.Count("act"), 0u);

    // Requests for the story's acts are never honoured here.
    state.act2BuildPending = state.act3BuildPending = state.act4BuildPending = 1;
    state.finalActBuildPending = 1;
    state.conversationIndex = 6;
    play.Update();
    EXPECT_EQ(play.Count("act2") + play.Count("act3") + play.Count("act4"), 3u) << "the templates only";
    EXPECT_EQ(play.Count("endTrigger1"), 0u);
    state.conversationIndex = 2;

    play.Touch(objective.first, objective.second);
    EXPECT_EQ(state.objectiveCount, 2);
    EXPECT_EQ(play.Text().line, " Objectives found: 2");
    play.Update();
    EXPECT_EQ(play.Count("timeAttackTrigger"), 2u) << "the reached one went, a new one came";
    EXPECT_EQ(play.Count("actAttack"), 1u);
    EXPECT_EQ(AwayFromPlayer(play.Places("dynamicTrigger")), play.Places("smokeAttack"));
    EXPECT_EQ(play.Places("actAttack"),
              (std::set<Place>{{float(play.Level().objectiveX), float(play.Level().objectiveY)}}));
    EXPECT_EQ(state.conversationIndex, 2) << "no act file was told";
}

// A template that is missing leaves out what is copied from it; a trigger
// whose glow is missing still goes once it has acted.
TEST(Level1Test, MissingTemplatesAreLeftOutAndATriggerWithoutGlowStillGoes)
{
    ShortStoryPlayLevel play;
    play.Update(1);
    // Removal unfiles the names at once, so the first update's builds do not see them.
    FindObject<RoomClass>("room0")->Destroy();
    FindObject<Zemira::ParticleSystem>("particleSystem0")->Destroy();
    play.Update(2);
    EXPECT_EQ(play.Count("room"), 0u);
    EXPECT_EQ(play.Count("ActEnclosedRoom"), 0u);
    EXPECT_EQ(play.Count("act"), 0u);
    EXPECT_EQ(play.Count("ceiling"), 81u);
    EXPECT_EQ(play.Count("act1"), 2u);

    play.FinishConversation();
    auto* copy = dynamic_cast<Act1TriggerClass*>(play.All("act1").back());
    ASSERT_NE(copy, nullptr);
    play.Touch(-1024.0f, 1024.0f);
    EXPECT_EQ(play.State().actIndex, 2);
    EXPECT_TRUE(copy->IsDestroyRequested());
    play.Update(2);
    EXPECT_EQ(play.Count("act1"), 1u);
    EXPECT_EQ(play.State().actIndex, 2);
}

// A spawn's cage opens once no enemy is alive.
TEST(Level1Test, ASpawnCageOpensWhenNoEnemyIsAlive)
{
    ShortStoryPlayLevel play;
    play.Update(3);
    auto* cage = static_cast<RoomClass*>(FindObject<RoomClass>("room0")->Clone());
    cage->SetName("enclosedRoom");
    play.Level().GetLayer(Core::String("layer1"))->AddGameObject(cage);
    play.State().enemiesAlive = 1;
    play.Update(5);
    EXPECT_EQ(play.Count("enclosedRoom"), 1u);
    play.State().enemiesAlive = 0;
    play.Update();
    EXPECT_EQ(play.Count("enclosedRoom"), 0u);
}

// The pause menu: Escape opens and closes it; the pointer sprite hovers
// the buttons (frame 1), a click acts on the hovered one; "quitgame" asks
// for confirmation, "no" takes it back, "yes" leaves for the menu.
TEST(Level1Test, ThePauseMenuOpensClosesAndConfirmsLeaving)
{
    ShortStoryPlayLevel play(1024, 768);
    ::Test::GameHarness& harness = play.running.harness;
    MyGame& state = play.State();
    play.Update(3);
    auto shown = [](const char* name) { return FindObject<Zemira::Sprite>(name)->GetVisible(); };
    auto frame = [](const char* name) { return FindObject<Zemira::Sprite>(name)->GetCurrentFrameIndex(); };
    auto press = [&](int32_t key)
    {
        harness.PressKey(key);
        play.Update();
        harness.ReleaseKey(key);
        play.Update();
    };
    // Client pixels with y up: HUD (x, y) is (x + 512, y + 384).
    auto click = [&](int32_t x, int32_t y)
    {
        harness.MoveMouse(x + 512, y + 384);
        play.Update(2);
        harness.PressButton(0);
        play.Update();
        harness.ReleaseButton(0);
        play.Update();
    };
    Zemira::Sprite& fade = *FindObject<Zemira::Sprite>("fadeOverlay");

    EXPECT_FALSE(shown("quitgame"));
    EXPECT_EQ(fade.GetOpacity(), 0.0f);
    press(Input::kKeyEscape);
    EXPECT_EQ(state.paused, 1);
    EXPECT_EQ(fade.GetOpacity(), 0.8f);
    for (const char* name : {"resumegame", "quitgame", "togglesound", "togglefullscreen"})
        EXPECT_TRUE(shown(name)) << name;
    EXPECT_FALSE(shown("yes"));
    EXPECT_FALSE(FindObject<ConversationEngine>("ConversationObject")->GetVisible());

    harness.MoveMouse(512, 284);
    play.Update(2);
    EXPECT_EQ(frame("quitgame"), 1u);
    EXPECT_EQ(frame("resumegame"), 0u);
    click(0, -100);
    EXPECT_TRUE(shown("yes"));
    EXPECT_TRUE(shown("no"));
    click(160, -200);
    EXPECT_FALSE(shown("yes"));
    EXPECT_EQ(state.paused, 1);

    // Escape closes from the confirmation, and reopens without it.
    click(0, -100);
    press(Input::kKeyEscape);
    EXPECT_EQ(state.paused, 0);
    EXPECT_FALSE(shown("yes"));
    EXPECT_FALSE(shown("quitgame"));
    EXPECT_EQ(fade.GetOpacity(), 0.0f);
    press(Input::kKeyEscape);
    EXPECT_EQ(state.paused, 1);
    EXPECT_FALSE(shown("yes"));

    click(0, 0);
    EXPECT_EQ(state.GetMasterVolume(), 0.0f);
    click(0, 0);
    EXPECT_EQ(state.GetMasterVolume(), 1.0f);
    click(0, 200);
    EXPECT_EQ(state.paused, 0);

    press(Input::kKeyEscape);
    state.timeAttack = 1;
    click(0, -100);
    click(-160, -200);
    EXPECT_EQ(state.GetCurrentLevel()->GetName(), "menu");
    EXPECT_EQ(state.paused, 0);
    EXPECT_EQ(state.timeAttack, 0);
}
// The pause menu's pointer hovers where it is, not along its way: a jump
// from above "resumegame" to below "quitgame" crosses all four buttons and
// lights none, and a click there presses none. Moving onto a button lights
// it as soon as the collision results show it (two updates).
TEST(Level1Test, APointerThatJumpsAcrossThePauseMenuPressesNothing)
{
    ShortStoryPlayLevel play(1024, 768);
    ::Test::GameHarness& harness = play.running.harness;
    MyGame& state = play.State();
    play.Update(3);
    auto frame = [](const char* name) { return FindObject<Zemira::Sprite>(name)->GetCurrentFrameIndex(); };
    const char* const buttons[] = {"resumegame", "togglefullscreen", "togglesound", "quitgame"};
    // Client pixels with y up: HUD (x, y) is (x + 512, y + 384).
    harness.MoveMouse(512, 384 + 300);
    harness.PressKey(Input::kKeyEscape);
    play.Update();
    harness.ReleaseKey(Input::kKeyEscape);
    play.Update(2);
    ASSERT_EQ(state.paused, 1);

    // The click comes with the first update that sees the pointer's new
    // place.
    harness.MoveMouse(512, 384 - 300);
    play.Update();
    harness.PressButton(0);
    play.Update();
    for (const char* name : buttons)
        EXPECT_EQ(frame(name), 0u) << name;
    harness.ReleaseButton(0);
    play.Update();
    EXPECT_EQ(state.paused, 1);
    EXPECT_FALSE(FindObject<Zemira::Sprite>("yes")->GetVisible());
    EXPECT_EQ(state.GetMasterVolume(), 1.0f);
    play.SaveScreenshot("pause-menu-after-a-jump");

    harness.MoveMouse(512, 384);
    play.Update(2);
    EXPECT_EQ(frame("togglesound"), 1u);
    EXPECT_EQ(frame("quitgame"), 0u);
}

// A click on the pause menu is judged where the pointer is when it comes,
// not where the collision results that light the buttons last saw it: a tap
// (the pointer moved and the button pressed in one update) acts on the
// button it lands on and lights it alone, as a press an update after the
// move does; a click off every button does nothing.
TEST(Level1Test, AClickOrATapActsOnThePauseMenuButtonItLandsOn)
{
    struct Row
    {
        const char* what;
        bool confirmation;
        Place rest;
        Place press;
        const char* lit; // the one button lit in the update of the press; null: not looked at
        float volume;
        bool confirmationShown;
    };
    const Row rows[] = {
        {"rested on quit game, pressed toggle sound", false, {0, -100}, {0, 0}, "togglesound", 0.0f, false},
        {"rested on quit game, pressed off every button", false, {0, -100}, {0, -300}, nullptr, 1.0f, false},
        {"rested on quit game, pressed where yes lies hidden",
         false,
         {0, -100},
         {-160, -200},
         nullptr,
         1.0f,
         false},
        {"rested on quit game, pressed where no lies hidden",
         false,
         {0, -100},
         {160, -200},
         nullptr,
         1.0f,
         false},
        {"rested on yes, pressed no", true, {-160, -200}, {160, -200}, "no", 1.0f, false},
    };
    const char* const buttons[] = {"quitgame", "yes", "no", "resumegame", "togglesound", "togglefullscreen"};
    for (const Row& row : rows)
    {
        ShortStoryPlayLevel play(1024, 768);
        ::Test::GameHarness& harness = play.running.harness;
        MyGame& state = play.State();
        // Client pixels with y up: HUD (x, y) is (x + 512, y + 384).
        auto moveTo = [&](const Place& place) {
            harness.MoveMouse(static_cast<int32_t>(place.first) + 512,
                              static_cast<int32_t>(place.second) + 384);
        };
        auto frame = [](const char* name)
        { return FindObject<Zemira::Sprite>(name)->GetCurrentFrameIndex(); };
        auto shown = [](const char* name) { return FindObject<Zemira::Sprite>(name)->GetVisible(); };
        play.Update(3);
        harness.PressKey(Input::kKeyEscape);
        play.Update();
        harness.ReleaseKey(Input::kKeyEscape);
        play.Update();
        for (const bool tap : {true, false})
        {
            SCOPED_TRACE(std::string(row.what) + (tap ? ", a tap" : ", an update after the move"));
            state.SetMasterVolume(1.0f);
            if (row.confirmation && !shown("yes"))
            {
                moveTo({0, -100});
                play.Update(2);
                harness.PressButton(0);
                play.Update();
                harness.ReleaseButton(0);
                play.Update();
            }
            moveTo(row.rest);
            play.Update(3);
            ASSERT_EQ(state.paused, 1);
            ASSERT_EQ(shown("yes"), row.confirmation);
            ASSERT_EQ(frame(row.confirmation ? "yes" : "quitgame"), 1u);

            moveTo(row.press);
            if (!tap)
            {
                // The light follows the pointer an update or two behind.
                play.Update();
                EXPECT_EQ(frame(row.confirmation ? "yes" : "quitgame"), 1u);
            }
            const bool yesHidden = !shown("yes");
            const bool noHidden = !shown("no");
            harness.PressButton(0);
            play.Update();
            // A hidden button is never lit.
            for (const auto& [name, hidden] : {std::pair{"yes", yesHidden}, std::pair{"no", noHidden}})
                EXPECT_TRUE(!hidden || frame(name) == 0u) << name;
            // Off every button, the light is the collision results' as ever.
            if (row.lit)
            {
                for (const char* name : buttons)
                    EXPECT_EQ(frame(name), std::string(name) == row.lit ? 1u : 0u) << name;
            }
            EXPECT_EQ(state.GetMasterVolume(), row.volume);
            EXPECT_EQ(shown("yes"), row.confirmationShown);
            EXPECT_EQ(shown("no"), row.confirmationShown);
            EXPECT_FALSE(state.IsLevelChangePending());
            harness.ReleaseButton(0);
            play.Update(2);
            ASSERT_EQ(state.GetCurrentLevel()->GetName(), "level1");
            EXPECT_EQ(state.paused, 1);
        }
    }
}
} // namespace
