// The save game: the whole running state in one object-graph stream. A load
// reads and checks the whole stream into staging objects while the running
// level keeps running; only a stream read without fault ends that level and
// swaps the new state in.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_EngineState.h"
#include "collision/Collision_MainCollisionObject.h"
#include "foundation/core/Core_File.h"
#include "foundation/core/Core_MemoryFile.h"
#include "framework/drawn/Zemira_Camera.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/objects/Zemira_EngineAccess.h"
#include "framework/saves/Zemira_DeferredLoads.h"
#include "framework/saves/Zemira_ReadTakeBacks.h"
#include "framework/scripting/Zemira_ScriptCalls.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

namespace Zemira
{
namespace
{
// A save holds fewer collision assets than this.
constexpr uint32_t kMaxCollisionAssets = 4096;

// The collision engine's process-wide counters.
struct CollisionCounters
{
    uint8_t layer = Collision2D::EngineState::GetLayerCounter();
    int32_t circle = Collision2D::EngineState::GetStaticCircleIdCounter();
    int32_t segment = Collision2D::EngineState::GetStaticLineSegmentIdCounter();
    int32_t tileMap = Collision2D::EngineState::GetTileMapIdCounter();

    void Restore() const
    {
        Collision2D::EngineState::SetLayerCounter(layer);
        Collision2D::EngineState::SetStaticCircleIdCounter(circle);
        Collision2D::EngineState::SetStaticLineSegmentIdCounter(segment);
        Collision2D::EngineState::SetTileMapIdCounter(tileMap);
    }
};

// Every process-wide value that reading a save game changes.
struct ProcessWideValues
{
    Physics2D::PhysicsEngine::EngineWideValues physics = Physics2D::PhysicsEngine::GetEngineWideValues();
    CollisionCounters collision;
    uint32_t idCounter = GameObject::GetIdCounter();
    Camera* activeCamera = Camera::GetActiveListener();
    bool oneWay = Game::IsOneWayCollision();

    void Restore() const
    {
        Physics2D::PhysicsEngine::SetEngineWideValues(physics);
        collision.Restore();
        GameObject::SetIdCounter(idCounter);
        Camera::SetActiveListener(activeCamera);
        Game::SetOneWayCollision(oneWay);
    }
};
} // namespace

// Everything a save game holds, read and checked, not yet in use, and the
// engines it is read into. While the file is read those engines stand in
// for the game's own, so that whatever the objects read do to an engine,
// and whatever a refused load's objects undo when they go, happens to them.
struct Game::StagedSave
{
    std::vector<Collision2D::CollisionActor*> assets;
    Collision2D::CollisionEngine* collision = new (__FILE__, __LINE__) Collision2D::CollisionEngine();
    // The collision world's slots as the file gives them, for the read's
    // scripts to leave as they found them.
    std::vector<Collision2D::CollisionLayer::SlotOrder> slotOrder;
    // An empty engine the objects' bodies are looked up in until the file's
    // own engine (its last field) has been read.
    Physics2D::PhysicsEngine* stagingPhysics = new (__FILE__, __LINE__) Physics2D::PhysicsEngine();
    Core::Pointer<Level> level;
    double frameTime = 0.0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t levelIndices[3] = {};
    uint8_t levelChangePending = 0;
    uint8_t oneWay = 0;
    uint8_t recording = 0;
    std::shared_ptr<GUI::HUD::LoadedRecord> hud;
    Core::String title;
    Core::Pointer<Camera> activeCamera;
    uint32_t idCounter = 0;
    uint32_t contactCallbackSet = 0;
    uint32_t callbackDataIsGame = 0;
    Physics2D::PhysicsEngine* physics = nullptr;
    CollisionCounters collisionCounters;
    Physics2D::PhysicsEngine::EngineWideValues physicsValues{};
    // The generation of the staged engines (see Zemira_EngineAccess.h).
    uint32_t generation = 0;

    StagedSave() { stagingPhysics->AddReference(); }
    StagedSave(const StagedSave&) = delete;
    StagedSave& operator=(const StagedSave&) = delete;
    ~StagedSave()
    {
        DeleteCollisionActors(assets);
        delete collision;
        if (stagingPhysics)
            stagingPhysics->Release();
    }

    // The file's physics world is read last and takes the place of the
    // empty engine that stood in until then. Bodies that scripts gave
    // objects as the file was read, and that no record the file holds
    // replaced (an object a "Constructor" made and kept in a global, or
    // handed over to a holder whose record the file does not carry), move
    // into it under new ids, which their objects take. `standingIn` is the
    // empty engine (the game's while the staged engines stand in).
    void TakeBodiesMadeWhileReading(Physics2D::PhysicsEngine& standingIn)
    {
        const uint32_t count = static_cast<uint32_t>(standingIn.GetRigidBodyList().size());
        for (uint32_t id = 1; id <= count; ++id)
        {
            const Core::Pointer<Physics2D::RigidBody> body = standingIn.GetRigidBody(id);
            if (!body)
                continue;
            standingIn.RemoveRigidBody(id);
            const uint32_t newId = physics->AddRigidBody(body.Get());
            // Every body of the game's engines has the objects' callbacks
            // and its object (or none) as its data.
            auto* object = static_cast<GameObject*>(body->GetData());
            if (object && object->GetPhysicsId() == id)
                object->TakeBodyId(newId);
        }
    }

    // Lets go of every object read (while the staged engines are in place).
    void ReleaseObjects()
    {
        level = nullptr;
        activeCamera = nullptr;
        hud = nullptr;
    }
};

void Game::Save(Core::File& file)
{
    // The level and what follows it are written first, aside, so that the
    // collision world written before them carries the collision objects of
    // the objects the save carries, and of no other object: one a script
    // keeps in a global, or hands the game, leaves its collision object and
    // body out (a read's scripts make it again). The save is a file of its
    // own, whose object table starts with the level.
    Core::MemoryFile rest;
    WriteSaveGameFromTheLevelOn(rest);
    file.WriteUInt32(static_cast<uint32_t>(collisionAssets.size()));
    for (const Collision2D::CollisionActor* actor : collisionAssets)
        actor->Write(file);
    collisionEngine->Write(file,
                           [&rest](const Collision2D::DynamicObject& shape)
                           {
                               const auto* object = static_cast<const GameObject*>(shape.GetOwner());
                               return object && object->GetCollisionObject() == &shape &&
                                      !rest.HasTablePlace(object);
                           });
    file.Write(rest.GetData(), rest.GetSize());
}

void Game::WriteSaveGameFromTheLevelOn(Core::File& file)
{
    file.WriteObject(currentLevel.Get());
    file.WriteDouble(frameTime);
    file.WriteInt32(width);
    file.WriteInt32(height);
    file.WriteUInt32(currentLevelIndex);
    file.WriteUInt32(startingLevelIndex);
    file.WriteUInt32(requestedLevelIndex);
    file.WriteByte(levelChangePending);
    file.WriteBool(IsOneWayCollision());
    file.WriteByte(recording);
    hud->Save(file);
    Core::WriteCoreString(file, GetTitle());
    Camera::SaveActiveListener(file);
    file.WriteUInt32(GameObject::GetIdCounter());
    file.WriteUInt32(physicsEngine->GetContactListUpdate() == &Game::GenerateContacts ? 1 : 0);
    file.WriteUInt32(physicsEngine->GetContactListUpdateData() == this ? 1 : 0);
    Physics2D::PhysicsEngine* physics = physicsEngine;
    physics->LeaveOutOfRecord(
        [physics, &file](const Physics2D::RigidBody& body)
        {
            const auto* object = static_cast<const GameObject*>(body.GetData());
            return object && physics->GetRigidBody(object->GetPhysicsId()) == &body &&
                   !file.HasTablePlace(object);
        });
    file.WriteObject(physics);
    physics->LeaveOutOfRecord(nullptr);
}

void Game::Load(Core::File& file)
{
    if (!LoadSaveGame(file, SaveEnd::Anywhere))
        file.SetFailed();
}

bool Game::LoadSaveGame(Core::File& file, SaveEnd end)
{
    // What the scripts let go of goes before the staged engines stand in
    // (see below).
    ScriptCalls::CollectGarbage();
    // Taken before the staged engines are made: making an engine changes them.
    const ProcessWideValues running;
    auto staged = std::make_unique<StagedSave>();
    DeferredLoads deferred;
    // From here until the staged engines step back, they are the engines of
    // what is read and of what its scripts make; the running game's objects
    // keep theirs, which stand aside (see Zemira_EngineAccess.h). The game's
    // words name the running game.
    const uint32_t runningGeneration = CurrentEngineGeneration();
    ExchangeEngines(*staged);
    enginesAside = {staged->collision, staged->stagingPhysics, &staged->assets, runningGeneration};
    staged->generation = StartEngineGeneration();
    readingSaveGame = true;
    // The stream is read as into an engine just cleared.
    Collision2D::EngineState::ResetCounters();
    const bool read = ReadSaveGame(file, *staged, end);
    TakeBackWhatTheReadHandedTheGame(!read);
    if (read)
    {
        SeatWhatTheReadMade(staged->slotOrder);
        staged->TakeBodiesMadeWhileReading(*physicsEngine);
        staged->collisionCounters = CollisionCounters();
        staged->physicsValues = Physics2D::PhysicsEngine::GetEngineWideValues();
    }
    else
    {
        // What a refused load built goes now, from the engines it was built
        // in: its handles, body ids and layer ids are the running level's
        // own numbers. No hook of its scripts has run: only their
        // "Constructor"s did, as the file was read (see
        // ManagedObjects::ResumeAfterLoad for what they reach).
        deferred.Drop();
        staged->ReleaseObjects();
        // So do the objects that only its scripts' globals held (ones a
        // "Constructor" made and kept for itself): they end in the engines
        // they were made in, as the refused scripts are gone.
        ScriptCalls::CollectGarbage();
    }
    readingSaveGame = false;
    ExchangeEngines(*staged);
    enginesAside = EnginesAside();
    ResumeEngineGeneration(runningGeneration);
    staged->stagingPhysics->Release();
    staged->stagingPhysics = nullptr;
    if (!read)
    {
        // Ending an engine resets the process-wide values: the staged ones
        // go before the running values come back.
        staged.reset();
        running.Restore();
        std::fprintf(stderr,
                     "save game: the file is damaged or not a save game; the game goes on as it was\n");
        return false;
    }
    running.Restore();
    TakeSaveGame(*staged);
    // Now that the loaded level runs, in the order they were read: the
    // scripts' "Load" hooks (they find what was loaded through the game's
    // words, as the running level has ended), sounds and music.
    deferred.Run();
    return true;
}

void Game::NoteAddedWhileReading(Core::Object* into, Core::Object* added, uint32_t previousIndex)
{
    if (!readingSaveGame || !into || !added)
        return;
    const Core::Pointer<Core::Object> keptInto = into;
    const Core::Pointer<Core::Object> keptAdded = added;
    ReadTakeBacks::Note(
        [keptInto, keptAdded, previousIndex]
        {
            if (auto* layer = dynamic_cast<Layer*>(keptInto.Get()))
            {
                auto* object = static_cast<GameObject*>(keptAdded.Get());
                // One the running game had before stays as it was.
                if (layer->WithdrawPendingAdd(object) && object->WasMadeIn(CurrentEngineGeneration()))
                    object->Detach();
            }
            else if (auto* level = dynamic_cast<Level*>(keptInto.Get()))
            {
                level->WithdrawLayer(static_cast<Layer*>(keptAdded.Get()), previousIndex);
            }
        });
}

void Game::TakeBackWhatTheReadHandedTheGame(bool refused)
{
    ManagedObjects handed = std::move(managedWhileReading);
    for (size_t i = 0; refused && i < handed.GetCount(); ++i)
    {
        auto* object = dynamic_cast<GameObject*>(handed.GetObject(i));
        if (object && object->WasMadeIn(CurrentEngineGeneration()))
            object->Detach();
    }
    handed.ReleaseAll();
}

void Game::SeatWhatTheReadMade(const std::vector<Collision2D::CollisionLayer::SlotOrder>& slotOrder)
{
    // In the order the objects were made; collision objects of no object
    // after them.
    std::vector<std::pair<const GameObject*, Collision2D::CollisionHandle>> made;
    for (const Collision2D::CollisionHandle handle : collisionEngine->GetAddedDynamicObjects(slotOrder))
    {
        const Collision2D::MainCollisionObject* shape = collisionEngine->GetCollisionObject(handle);
        made.emplace_back(static_cast<const GameObject*>(shape->GetOwner()), handle);
    }
    std::stable_sort(made.begin(), made.end(),
                     [](const auto& a, const auto& b)
                     { return a.first && (!b.first || a.first->GetID() < b.first->GetID()); });
    std::vector<Collision2D::CollisionHandle> handles;
    for (const auto& entry : made)
        handles.push_back(entry.second);
    const std::vector<Collision2D::CollisionHandle> seated =
        collisionEngine->ReseatAddedDynamicObjects(slotOrder, handles);
    for (size_t i = 0; i < made.size(); ++i)
    {
        auto* owner = const_cast<GameObject*>(made[i].first);
        if (owner && owner->GetCollisionId() == made[i].second)
            owner->TakeCollisionHandle(seated[i]);
    }
}

void Game::ExchangeEngines(StagedSave& staged)
{
    std::swap(collisionEngine, staged.collision);
    std::swap(collisionAssets, staged.assets);
    std::swap(physicsEngine, staged.stagingPhysics);
}

bool Game::ReadSaveGame(Core::File& file, StagedSave& staged, SaveEnd end)
{
    {
        // The checks of the objects read run as the scope ends.
        Core::File::LoadScope scope(file);
        // Whatever the read's scripts do to the running game is taken back
        // once the fields are read, accepted or refused, before the load's
        // objects are checked and before those of a refused load end with
        // what they hold (a running game's object a script put in a layer
        // of the file's level among them); the running level's scene
        // settings come back last.
        ReadTakeBacks takeBacks;
        if (Level* running = currentLevel.Get())
        {
            const Core::Pointer<Level> kept = running;
            ReadTakeBacks::Note([kept, scene = running->HoldScene()] { kept->RestoreScene(scene); });
        }
        ReadSaveGameFields(file, staged);
        takeBacks.TakeBackAll();
        // A read that does not end where the save does went out of step.
        if (end == SaveEnd::AtTheEndOfTheFile && !file.HasFailed() && file.GetRemaining() != 0)
            file.SetFailed();
    }
    // A load that goes well hands the engine over uncounted (the game takes
    // its own reference); a failed one deleted it as the scope ended.
    const bool whole = !file.HasFailed();
    if (!whole)
        staged.physics = nullptr;
    return whole;
}

void Game::ReadSaveGameFields(Core::File& file, StagedSave& staged)
{
    const uint32_t assetCount = file.ReadUInt32();
    if (!file.HasFailed() && (assetCount > kMaxCollisionAssets || !file.CanRead(assetCount, 4)))
        file.SetFailed();
    for (uint32_t i = 0; i < assetCount && !file.HasFailed(); ++i)
    {
        collisionAssets.push_back(new (__FILE__, __LINE__) Collision2D::CollisionActor());
        if (!collisionAssets.back()->Read(file))
            file.SetFailed();
    }
    if (!file.HasFailed() && !collisionEngine->Read(file))
        file.SetFailed();
    staged.slotOrder = collisionEngine->GetSlotOrder();
    staged.level = file.ReadObjectAs<Level>();
    // The game needs a live level to run.
    if (!staged.level || staged.level->IsUnloaded())
        file.SetFailed();
    staged.frameTime = file.ReadDouble();
    staged.width = file.ReadInt32();
    staged.height = file.ReadInt32();
    // The indices reach the level factory at the next switch.
    const uint32_t levelCount = levelFactory ? levelFactory->GetLevelCount() : 0;
    for (uint32_t& index : staged.levelIndices)
    {
        index = file.ReadUInt32();
        if (index >= levelCount)
            file.SetFailed();
    }
    staged.levelChangePending = file.ReadByte();
    staged.oneWay = file.ReadByte();
    staged.recording = file.ReadByte();
    if (!file.HasFailed())
        staged.hud = hud->ReadRecord(file);
    Core::ReadCoreString(file, staged.title);
    staged.activeCamera = Camera::ReadActiveListener(file);
    staged.idCounter = file.ReadUInt32();
    staged.contactCallbackSet = file.ReadUInt32();
    staged.callbackDataIsGame = file.ReadUInt32();
    staged.physics = file.ReadObjectAs<Physics2D::PhysicsEngine>();
    if (!staged.physics)
        file.SetFailed();
}

void Game::TakeSaveGame(StagedSave& staged)
{
    CloseLevel();
    delete collisionEngine;
    collisionEngine = staged.collision;
    staged.collision = nullptr;
    FreeCollisionAssets();
    collisionAssets.swap(staged.assets);
    staged.collisionCounters.Restore();
    ReleasePhysicsEngine();
    physicsEngine = staged.physics;
    physicsEngine->AddReference();
    staged.physics = nullptr;
    ResumeEngineGeneration(staged.generation);
    Physics2D::PhysicsEngine::SetEngineWideValues(staged.physicsValues);

    currentLevel = staged.level;
    currentLevel->JoinScene();
    frameTime = staged.frameTime;
    width = staged.width;
    height = staged.height;
    currentLevelIndex = staged.levelIndices[0];
    startingLevelIndex = staged.levelIndices[1];
    requestedLevelIndex = staged.levelIndices[2];
    levelChangePending = staged.levelChangePending;
    SetOneWayCollision(staged.oneWay != 0);
    recording = staged.recording;
    hud->TakeRecord(*staged.hud);
    SetTitle(staged.title);
    Camera::SetActiveListener(staged.activeCamera.Get());
    GameObject::SetIdCounter(staged.idCounter);
    if (staged.contactCallbackSet == 1)
        physicsEngine->SetContactListUpdate(&Game::GenerateContacts);
    if (staged.callbackDataIsGame == 1)
        physicsEngine->SetContactListUpdateData(this);
    RelinkObjects();
}

void Game::RelinkObjects()
{
    const std::vector<Core::Pointer<Physics2D::RigidBody>>& bodies = physicsEngine->GetRigidBodyList();
    GameObject::RebindRigidBodyCallbacks(bodies);
    std::vector<GameObject*> objects;
    currentLevel->GetEveryGameObject(objects);
    for (GameObject* object : objects)
    {
        // Bodies and collision objects name their objects by address, which
        // no save keeps.
        if (Physics2D::RigidBody* body = physicsEngine->GetRigidBody(object->GetPhysicsId()))
            body->SetData(object);
        if (Collision2D::MainCollisionObject* shape =
                collisionEngine->GetCollisionObject(object->GetCollisionId()))
            shape->SetOwner(object);
    }
}
} // namespace Zemira
