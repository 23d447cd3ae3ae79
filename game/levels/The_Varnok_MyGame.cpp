/*
 * Sets the game up and holds the rules that span its levels. CreateGame passes the level factory,
 * the window settings and the start level to the constructor, which adds the frame rate, sound and
 * physics set-up. OnStart then resets the state that levels and objects reach through GetGame, and
 * FilterContact picks the contact rule from the current level.
 */
#include "game/levels/The_Varnok_MyGame.h"

#include "foundation/app/Engine_RunApplication.h"
#include "game/content/The_Varnok_MyLevelFactory.h"
#include "physics/Physics_PhysicsEngine.h"

namespace
{
constexpr double kFrameRate = 60.0;
constexpr float kMasterVolume = 1.0f;
constexpr float kPhysicsScale = 15.0f;
constexpr uint32_t kPhysicsAccuracy = 150;
// The level index of the play level, the only one whose contacts are filtered.
constexpr uint32_t kPlayLevel = 0;
} // namespace

Engine::ApplicationSettings MyGame::GetSettings()
{
    Engine::ApplicationSettings settings;
    settings.width = 1024;
    settings.height = 768;
    settings.refreshRate = 85;
    settings.multisampleCount = 0;
    settings.fullScreen = true;
    settings.verticalSync = true;
    return settings;
}

MyGame::MyGame(Zemira::LevelFactory* factory, const Engine::ApplicationSettings& settings,
               uint32_t startLevel)
    : Zemira::Game(factory, settings, startLevel)
{
    SetDesiredFrameRate(kFrameRate);
    LockFrameRate(true);
    SetMasterVolume(kMasterVolume);
    Physics2D::PhysicsEngine::SetScale(kPhysicsScale);
    GetPhysicsEngine()->SetAccuracy(kPhysicsAccuracy);
    SetTitle("The_Varnok");
    SetIcon(GetDirectory() + "\\Resources\\GameIcon\\GameIcon.ico");
}

MyGame::~MyGame() = default;

// These values match the member initialisers in the header, so a changed starting value has to be
// changed in both places.
void MyGame::OnStart()
{
    enemiesAlive = 0;
    act2BuildPending = 0;
    act3BuildPending = 0;
    act1BuildPending = 0;
    actIndex = 1;
    conversationIndex = 1;
    mayShoot = 0;
    objectiveFound = 0;
    timeAttack = 0;
    objectiveCount = 1;
    act4BuildPending = 0;
    finalActBuildPending = 0;
    paused = 0;
}

bool MyGame::FilterContact(Zemira::GameObject* first, Zemira::GameObject* second, float* restitution,
                           float* friction)
{
    // The index is read on each call, so the rule follows a level change: the game opens on level
    // 4, where this test fails and the coefficients stay untouched.
    if (GetCurrentLevelIndex() == kPlayLevel)
        return ShouldCollide(first, second, restitution, friction);
    return true;
}

MyGame* GetGame()
{
    // A null instance also casts to null, so callers need one test.
    return dynamic_cast<MyGame*>(Zemira::Game::GetInstance());
}

Core::Pointer<Engine::Application> CreateGame(const char*)
{
    MyLevelFactory* factory = new (__FILE__, __LINE__) MyLevelFactory();
    MyGame* game = new (__FILE__, __LINE__) MyGame(factory, MyGame::GetSettings(), MyGame::kStartLevel);
    return Core::Pointer<Engine::Application>(game);
}
