#include "framework/loop/Zemira_Game.h"

#include <algorithm>

#include "collision/Collision_Engine.h"
#include "foundation/core/Core_Time.h"
#include "foundation/pal/PAL_FileSystem.h"
#include "framework/network/Zemira_NetworkObjects.h"
#include "framework/objects/Zemira_EngineAccess.h"
#include "framework/saves/Zemira_GameClock.h"
#include "physics/Physics_PhysicsEngine.h"
#include "sound/Sound_Engine.h"

namespace Zemira
{
namespace
{
Game* instance = nullptr;
// The generation of the engines the game's objects take their parts in now,
// and the last one given (see Zemira_EngineAccess.h).
uint32_t engineGeneration = 1;
uint32_t lastEngineGeneration = 1;
// The sound engine's refill period for streamed sources.
constexpr int kStreamIntervalMs = 30;
// Inverse distance, clamped.
constexpr int kDistanceModel = 2;
} // namespace

Collision2D::CollisionEngine* CurrentCollisionEngine()
{
    return instance ? instance->GetCollisionEngine() : nullptr;
}

Physics2D::PhysicsEngine* CurrentPhysicsEngine()
{
    return instance ? instance->GetPhysicsEngine() : nullptr;
}

uint32_t CurrentEngineGeneration()
{
    return engineGeneration;
}

namespace
{
// The engines of a generation: the game's own for the one in use, those
// standing aside for a save game's read, or none.
Game::EnginesAside EnginesOf(uint32_t generation)
{
    if (!instance)
        return {};
    if (generation == engineGeneration)
        return {instance->GetCollisionEngine(), instance->GetPhysicsEngine(), &instance->GetCollisionAssets(),
                generation};
    return instance->GetEnginesAside(generation);
}
} // namespace

Collision2D::CollisionEngine* CollisionEngineOf(uint32_t generation)
{
    return EnginesOf(generation).collision;
}

Physics2D::PhysicsEngine* PhysicsEngineOf(uint32_t generation)
{
    return EnginesOf(generation).physics;
}

Collision2D::CollisionActor* CurrentAssetLike(const Collision2D::CollisionActor* actor, uint32_t generation)
{
    if (!instance || !actor)
        return nullptr;
    if (generation == engineGeneration)
        return const_cast<Collision2D::CollisionActor*>(actor);
    const std::vector<Collision2D::CollisionActor*>* from = EnginesOf(generation).assets;
    if (!from)
        return nullptr;
    const std::vector<Collision2D::CollisionActor*>& assets = instance->GetCollisionAssets();
    const auto found = std::find(from->begin(), from->end(), actor);
    const size_t index = static_cast<size_t>(found - from->begin());
    return found != from->end() && index < assets.size() ? assets[index] : nullptr;
}

uint32_t Game::StartEngineGeneration()
{
    engineGeneration = ++lastEngineGeneration;
    return engineGeneration;
}

void Game::ResumeEngineGeneration(uint32_t generation)
{
    engineGeneration = generation;
}

Game::EnginesAside Game::GetEnginesAside(uint32_t generation) const
{
    return generation != 0 && generation == enginesAside.generation ? enginesAside : EnginesAside();
}

SoundEngine* CurrentSoundEngine()
{
    return instance ? instance->GetSoundEngine() : nullptr;
}

ZemNet* CurrentNetwork()
{
    return instance ? instance->GetNetworkEngine() : nullptr;
}

NetworkObjects* CurrentNetworkObjects()
{
    return instance ? instance->GetNetworkObjects() : nullptr;
}

Engine::SceneGraph* CurrentSceneGraph()
{
    return instance ? instance->GetSceneGraph() : nullptr;
}

Game::Game(LevelFactory* factory, const Engine::ApplicationSettings& settings, uint32_t startLevel)
    : Engine::RenderingApplication(settings)
{
    hud = new (__FILE__, __LINE__) GUI::HUD();
    instance = this;
    // Engines of its own: an object of a game before it (a script's global
    // holds it) reaches them not, though its parts bear the same numbers.
    StartEngineGeneration();
    levelFactory = factory;
    lastTime = Core::GetTime();
    frameTime = 0.0;
    sceneGraph = new (__FILE__, __LINE__) Engine::SceneGraph(GetRenderer());
    const uint32_t count = levelFactory ? levelFactory->GetLevelCount() : 0;
    startingLevelIndex = currentLevelIndex = startLevel < count ? startLevel : 0;
    collisionEngine = new (__FILE__, __LINE__) Collision2D::CollisionEngine();
    physicsEngine = new (__FILE__, __LINE__) Physics2D::PhysicsEngine();
    // Counted: a script given the engine holds it by a reference too.
    physicsEngine->AddReference();
    physicsEngine->SetContactListUpdate(&Game::GenerateContacts);
    physicsEngine->SetContactListUpdateData(this);
    soundEngine = new (__FILE__, __LINE__) SoundEngine();
    // Without a sound device the game runs silent: the engine then refuses
    // every call, and nothing here depends on the answer.
    soundEngine->Initialize(-1, kStreamIntervalMs);
    soundEngine->SetDistanceModel(kDistanceModel);
    network = new (__FILE__, __LINE__) ZemNet();
    network->SetGameLink(&levelLink);
    networkObjects = new (__FILE__, __LINE__) NetworkObjects(*network, [this] { return currentLevel.Get(); });
    requestedLevelIndex = 0;
    levelChangePending = 0;
    width = settings.width;
    height = settings.height;
}

Game::~Game()
{
    // A game destroyed without Shutdown still unloads its level before the
    // engines its objects use go; the end hooks belong to Shutdown.
    EndGame(false);
    sceneGraph = nullptr;
    // Objects that outlive the game must not reach its engines. A game made
    // after it (a script held this one meanwhile) keeps its own.
    if (instance == this)
    {
        instance = nullptr;
        StartEngineGeneration();
    }
}

Core::String Game::LevelLink::GetCurrentLevelName()
{
    Level* level = game.GetCurrentLevel();
    return level ? level->GetName() : Core::String();
}

Game* Game::GetInstance()
{
    return instance;
}

void* Game::GetScriptEngine()
{
    return scriptEngine;
}

void Game::PushToLua(lua_State* state)
{
    PushToScriptAs(state, "Game");
}

void Game::AddManagedObject(Core::Object* object, const Core::String& globalName)
{
    // What a script hands the game as a save game is read belongs to that
    // file: the game takes it once the file is accepted (see LoadSaveGame).
    (readingSaveGame ? managedWhileReading : managed).Add(object, globalName);
}

void Game::ReleasePhysicsEngine()
{
    if (!physicsEngine)
        return;
    // A script may keep the engine a while longer: it must not call back
    // into this game.
    physicsEngine->SetContactListUpdate(nullptr);
    physicsEngine->SetContactListUpdateData(nullptr);
    physicsEngine->Release();
    physicsEngine = nullptr;
}

void Game::EndGame(bool runEndHooks)
{
    delete hud;
    hud = nullptr;
    if (network)
        network->EndSession();
    if (currentLevel)
    {
        if (runEndHooks)
        {
            currentLevel->EndGameObjects();
            currentLevel->OnEnd();
            OnEnd();
        }
        currentLevel->Unload();
        currentLevel = nullptr;
    }
    // What scripts handed the game ends while the engines are in place.
    managed.EndAll();
    FreeCollisionAssets();
    levelFactory = nullptr;
    delete networkObjects;
    networkObjects = nullptr;
    delete network;
    network = nullptr;
    delete soundEngine;
    soundEngine = nullptr;
    ReleasePhysicsEngine();
    delete collisionEngine;
    collisionEngine = nullptr;
    replayFrames.clear();
}

void Game::StartLevel()
{
    currentLevel = levelFactory->CreateLevel(currentLevelIndex);
    OnStart();
    currentLevel->OnStart();
    lastTime = Core::GetTime();
}

void Game::Step()
{
    if (!currentLevel)
        StartLevel();
    const float dt = static_cast<float>(frameTime / 1000.0);
    if (dt != 0.0f)
        Update(dt);
    const double now = Core::GetTime();
    frameTime = now - lastTime;
    lastTime = now;
}

void Game::Update(float dt)
{
    WriteReplayFile();
    OpenReplayFile();
    HoldReplayClock();
    ProcessFileRequests();
    fileRequest = 0;
    SyncReplayOrigin();

    SwitchLevel();

    if (!playing)
        GetMouse()->Update();
    GetKeyboard()->Update();
    if (playing)
        PlayBackInput(dt);
    hud->Update(dt);
    if (recording && !playing)
        RecordInput(dt);

    PreUpdate(dt);
    currentLevel->UpdateLayers(dt);
    currentLevel->PostUpdateLayers(dt);
    currentLevel->PrePhysicsLayers(dt);

    physicsEngine->Update(dt);
    collisionEngine->Update(dt);
    PostCollision(dt);
    physicsEngine->PostCollisionUpdate(dt);

    network->UpdatePlayerKeyboards(dt);
    network->Update(dt);
    UpdateOnlineSessions();

    currentLevel->UpdateTransforms();
    sceneGraph->UpdateScene(dt);
    if (currentLevel->GetClearBackBuffer())
        sceneGraph->ClearWindow(currentLevel->GetClearColor());
    currentLevel->RenderViewports(dt);
    hud->Render();
    GameClock::Release();
}

void Game::Shutdown()
{
    EndGame(true);
}

void Game::SetTitle(const Core::String& title)
{
    GetWindow()->SetTitle(title.c_str());
}

Core::String Game::GetTitle()
{
    return Core::String(GetWindow()->GetTitle());
}

void Game::SetIcon(const Core::String& path)
{
    GetWindow()->SetIcon(path.c_str());
}

Core::String Game::GetIcon()
{
    return Core::String(GetWindow()->GetIconFile());
}

Core::String Game::GetDirectory()
{
    return Core::String(PAL::GetExecutableDirectory());
}

Core::String Game::GetExecutableName()
{
    return Core::String(PAL::GetExecutableName());
}

Core::String Game::GetExecutableNameNoExtension()
{
    Core::String name = GetExecutableName();
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
        name.resize(name.size() - 4);
    return name;
}

bool Game::SetMasterVolume(float volume)
{
    volume = std::clamp(volume, 0.0f, 10.0f);
    return soundEngine && soundEngine->SetListenerGain(volume);
}

float Game::GetMasterVolume() const
{
    return soundEngine ? soundEngine->GetListenerGain() : 0.0f;
}
} // namespace Zemira
