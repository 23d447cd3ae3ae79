#include <cmath>

#include "collision/Collision_Actor.h"
#include "collision/Collision_Engine.h"
#include "foundation/core/Core_Time.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/network/Zemira_NetworkObjects.h"
#include "physics/Physics_PhysicsEngine.h"
#include "sound/Sound_Engine.h"

namespace Zemira
{
void Game::RequestLevel(uint32_t index)
{
    requestedLevelIndex = index;
    levelChangePending = 1;
}

void Game::GoToLevel(const Core::String& levelName)
{
    uint32_t index = 0;
    if (levelFactory && levelFactory->GetLevelIndex(levelName, &index) &&
        index < levelFactory->GetLevelCount())
        RequestLevel(index);
}

void Game::GoToLevel(double levelNumber)
{
    // Truncated toward zero; negative numbers and NaN are never below the count.
    const double truncated = std::trunc(levelNumber);
    if (levelFactory && truncated >= 0.0 && truncated < static_cast<double>(levelFactory->GetLevelCount()))
        RequestLevel(static_cast<uint32_t>(truncated));
}

void Game::GoToNextLevel()
{
    if (levelFactory && currentLevelIndex + 1 < levelFactory->GetLevelCount())
        RequestLevel(currentLevelIndex + 1);
}

void Game::GoToPreviousLevel()
{
    if (levelFactory && currentLevelIndex != 0 && currentLevelIndex - 1 < levelFactory->GetLevelCount())
        RequestLevel(currentLevelIndex - 1);
}

void Game::GoToLastLevel()
{
    if (levelFactory && levelFactory->GetLevelCount() > 0)
        RequestLevel(levelFactory->GetLevelCount() - 1);
}

void Game::GoToFirstLevel()
{
    if (levelFactory && levelFactory->GetLevelCount() != 0)
        RequestLevel(0);
}

void Game::GoToStartingLevel()
{
    if (levelFactory && startingLevelIndex < levelFactory->GetLevelCount())
        RequestLevel(startingLevelIndex);
}

void Game::RestartLevel()
{
    if (levelFactory && currentLevelIndex < levelFactory->GetLevelCount())
        RequestLevel(currentLevelIndex);
}

void Game::EndCurrentLevel()
{
    if (GUI::HUD* shown = GUI::HUD::GetInstance())
        shown->Clear();
    if (currentLevel)
    {
        currentLevel->EndGameObjects();
        currentLevel->OnEnd();
        currentLevel->Unload();
        currentLevel = nullptr;
    }
    collisionEngine->Clear();
    physicsEngine->Reset();
    // The cleared engines are the next level's: an object of this level
    // that lives on (a script's global holds it) reaches them no more, as
    // the next level's objects take the same numbers.
    StartEngineGeneration();
    soundEngine->UnloadAll();
    // Keys still held are ignored until let go.
    GetKeyboard()->Clear();
    GetMouse()->Reset();
    FreeCollisionAssets();
}

void Game::SwitchLevel()
{
    if (!levelChangePending)
        return;
    EndCurrentLevel();
    currentLevelIndex = requestedLevelIndex;
    levelFactory->ClearObjects();
    // The new level registers its own prototypes.
    if (network->IsConnected())
        networkObjects->ClearBaseNetObjects();
    GameObject::ResetIdCounter();
    currentLevel = levelFactory->CreateLevel(currentLevelIndex);
    currentLevel->OnStart();
    levelChangePending = 0;
    // A client asks the host for the state of the new level's objects.
    if (network->IsConnected() && !network->IsHost())
        networkObjects->RequestHostState();
    // The next update's dt counts only the time after the switch.
    lastTime = Core::GetTime();
}

void Game::CloseLevel()
{
    EndCurrentLevel();
    levelFactory->ClearObjects();
    GameObject::ResetIdCounter();
    levelChangePending = 0;
    lastTime = Core::GetTime();
}

void Game::AddCollisionAssets(Collision2D::CollisionActor* actor)
{
    collisionAssets.push_back(actor);
}

void Game::FreeCollisionAssets()
{
    DeleteCollisionActors(collisionAssets);
}

void Game::DeleteCollisionActors(std::vector<Collision2D::CollisionActor*>& actors)
{
    for (Collision2D::CollisionActor* actor : actors)
    {
        for (Collision2D::CollisionAnimation* animation : actor->animations)
        {
            for (Collision2D::CollisionFrame* frame : animation->frames)
                delete frame;
            delete animation;
        }
        delete actor;
    }
    actors.clear();
}
} // namespace Zemira
