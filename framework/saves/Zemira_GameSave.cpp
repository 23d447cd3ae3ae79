// The save game: the whole running state in one object-graph stream. A load
// reads and checks the whole stream into staging objects while the running
// level keeps running; only a stream read without fault ends that level and
// swaps the new state in.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_EngineState.h"
#include "collision/Collision_MainCollisionObject.h"
#include "collision/Collision_WrittenReserves.h"
#include "foundation/core/Core_CountedScriptValues.h"
#include "foundation/core/Core_File.h"
#include "foundation/core/Core_MemoryFile.h"
#include "framework/drawn/Zemira_Camera.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/objects/Zemira_EngineAccess.h"
#include "framework/saves/Zemira_ConstructorRuns.h"
#include "framework/saves/Zemira_DeferredLoads.h"
#include "framework/saves/Zemira_ReadCopies.h"
#include "framework/saves/Zemira_ReadCopyMatches.h"
#include "framework/saves/Zemira_ReadRecordParts.h"
#include "framework/saves/Zemira_ReadTakeBacks.h"
#include "framework/saves/Zemira_RunFates.h"
#include "framework/scripting/Zemira_ScriptCalls.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

namespace Zemira
{
namespace
{
// A save holds fewer collision assets than this.
constexpr uint32_t kMaxCollisionAssets = 4096;

// The collision engine's process-wide counters, and the cap on sub-steps
// that every collision object's record carries.
struct CollisionCounters
{
    uint8_t layer = Collision2D::EngineState::GetLayerCounter();
    int32_t circle = Collision2D::EngineState::GetStaticCircleIdCounter();
    int32_t segment = Collision2D::EngineState::GetStaticLineSegmentIdCounter();
    int32_t tileMap = Collision2D::EngineState::GetTileMapIdCounter();
    int32_t maximumInterpolation = Collision2D::EngineState::GetMaximumInterpolationValue();

    void Restore() const
    {
        Collision2D::EngineState::SetLayerCounter(layer);
        Collision2D::EngineState::SetStaticCircleIdCounter(circle);
        Collision2D::EngineState::SetStaticLineSegmentIdCounter(segment);
        Collision2D::EngineState::SetTileMapIdCounter(tileMap);
        Collision2D::EngineState::SetMaximumInterpolationValue(maximumInterpolation);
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
    // The copies the read's scripts make, and the values they hold of them,
    // while the file is read.
    ReadCopies* copies = nullptr;
    Core::CountedScriptValues* values = nullptr;
    // The parts the file's object records name, as they are read.
    const ReadRecordParts* recordParts = nullptr;
    // The generation of the running game's engines, and the objects the game
    // keeps that copies handed to it stand for.
    uint32_t runningGeneration = 0;
    std::unordered_map<const GameObject*, GameObject*> standingForKept;
    // The parts the file's object records name.
    std::unordered_set<Collision2D::CollisionHandle> recordShapes;
    std::unordered_set<uint32_t> recordBodies;
    // What the file says became of the objects its scripts made, and of
    // those the game kept.
    RunFates fates;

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
    // Copies made of the file's objects before that world was read (which
    // await a body) take a copy of their source's body there, placed where
    // they are. All take ids in the order their objects were made (bodies
    // of no object last), so the ids a save gave first come back to them.
    void TakeBodiesMadeWhileReading(Physics2D::PhysicsEngine& standingIn)
    {
        struct Taken
        {
            GameObject* object;
            uint32_t standInId;
            uint32_t awaitedBody;
        };
        std::vector<Taken> taken;
        const uint32_t count = static_cast<uint32_t>(standingIn.GetRigidBodyList().size());
        for (uint32_t id = 1; id <= count; ++id)
        {
            if (const Physics2D::RigidBody* body = standingIn.GetRigidBody(id))
                taken.push_back({static_cast<GameObject*>(body->GetData()), id, 0});
        }
        for (const ReadCopies::Copy& copy : copies->GetAwaitingBodies())
        {
            if (!copy.object->HasLeftTheWorld() && copy.object->GetPhysicsId() == 0 &&
                copy.object->TakesPartsIn(generation))
                taken.push_back({copy.object, 0, copy.awaitedBody});
        }
        std::stable_sort(taken.begin(), taken.end(),
                         [](const Taken& a, const Taken& b)
                         { return a.object && (!b.object || a.object->GetID() < b.object->GetID()); });
        for (const Taken& next : taken)
        {
            if (next.standInId == 0)
            {
                const uint32_t newId = physics->CloneRigidBodyFrom(*physics, next.awaitedBody, next.object);
                next.object->TakeBodyId(newId);
                physics->SetRigidBodyPosition(newId, next.object->GetPosition());
                physics->SetRigidBodyOrientation(newId, next.object->GetRotationAngle());
                continue;
            }
            const Core::Pointer<Physics2D::RigidBody> body = standingIn.GetRigidBody(next.standInId);
            standingIn.RemoveRigidBody(next.standInId);
            const uint32_t newId = physics->AddRigidBody(body.Get());
            // Every body of the game's engines has the objects' callbacks
            // and its object (or none) as its data.
            if (next.object && next.object->GetPhysicsId() == next.standInId)
                next.object->TakeBodyId(newId);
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
    const std::unordered_set<const Core::Object*> kept = KeptByTheGame();
    // A world whose objects met in a crowd holds reserves a read would not
    // make of its bytes: the save gives its lists what they need.
    const Collision2D::WrittenReserves::AsNeeded reserves;
    collisionEngine->Write(file,
                           [&rest, &kept](const Collision2D::DynamicObject& shape)
                           {
                               const auto* object = static_cast<const GameObject*>(shape.GetOwner());
                               return object && object->GetCollisionObject() == &shape &&
                                      !rest.HasTablePlace(object) && !kept.count(object);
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
    const std::unordered_set<const Core::Object*> kept = KeptByTheGame();
    physics->LeaveOutOfRecord(
        [physics, &file, &kept](const Physics2D::RigidBody& body)
        {
            const auto* object = static_cast<const GameObject*>(body.GetData());
            return object && physics->GetRigidBody(object->GetPhysicsId()) == &body &&
                   !file.HasTablePlace(object) && !kept.count(object);
        });
    file.WriteObject(physics);
    physics->LeaveOutOfRecord(nullptr);
    RunFates::Write(file, managed);
}

std::unordered_set<const Core::Object*> Game::KeptByTheGame() const
{
    // The objects the game keeps outlive a load (no save carries them): the
    // save carries their parts, which they take back (see TakeSaveGame).
    std::unordered_set<const Core::Object*> kept;
    for (size_t i = 0; i < managed.GetCount(); ++i)
        kept.insert(managed.GetObject(i));
    return kept;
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
    const int sharedGlobals = ScriptCalls::HoldSharedGlobals();
    std::optional<ReadCopies> copies(std::in_place);
    std::optional<Core::CountedScriptValues> values(std::in_place);
    std::optional<ReadRecordParts> recordParts(std::in_place);
    staged->copies = &*copies;
    staged->values = &*values;
    staged->recordParts = &*recordParts;
    staged->runningGeneration = runningGeneration;
    const bool read = ReadSaveGame(file, *staged, end);
    staged->recordShapes = recordParts->GetCollisionObjects();
    staged->recordBodies = recordParts->GetBodies();
    staged->recordParts = nullptr;
    recordParts.reset();
    TakeBackWhatTheReadHandedTheGame(!read, *staged);
    values.reset();
    if (read)
    {
        ScriptCalls::DropSharedGlobals(sharedGlobals);
        staged->TakeBodiesMadeWhileReading(*physicsEngine);
        copies.reset();
        SeatWhatTheReadMade(staged->slotOrder);
        staged->collisionCounters = CollisionCounters();
        staged->physicsValues = Physics2D::PhysicsEngine::GetEngineWideValues();
    }
    else
    {
        ScriptCalls::RestoreSharedGlobals(sharedGlobals);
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
        copies.reset();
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
    if (auto* object = dynamic_cast<GameObject*>(added))
        ReadCopies::NotePlaced(*object, *into);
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

void Game::TakeBackWhatTheReadHandedTheGame(bool refused, StagedSave& staged)
{
    ManagedObjects handed = std::move(managedWhileReading);
    // What the file says the game kept comes first.
    if (!refused)
        staged.fates.KeepWhatTheGameKept(managed, *staged.values);
    std::vector<size_t> taken;
    // The names and classes the game keeps objects under, gathered once.
    std::optional<std::set<std::pair<std::string, std::string>>> keptNames;
    for (size_t i = 0; i < handed.GetCount(); ++i)
    {
        auto* object = dynamic_cast<GameObject*>(handed.GetObject(i));
        if (!object || !object->WasMadeIn(CurrentEngineGeneration()))
            continue;
        if (refused)
        {
            object->Detach();
            continue;
        }
        // The file said what it stands for (see RunFates).
        if (staged.fates.IsDecided(*object))
            continue;
        // A copy handed over under the name of an object the game keeps
        // (whose parts the file carries) is that object made again: what
        // the scripts hold of it names the kept one, and it ends (the list
        // holds it meanwhile); one that stands for none of them ends too.
        // One the game keeps nothing of that name and class for (a game that
        // did not write the file) the game keeps.
        if (const auto standing = staged.standingForKept.find(object);
            standing != staged.standingForKept.end())
        {
            staged.values->Redirect(object, standing->second);
            ConstructorRuns::TakePlace(*standing->second, *object);
            object->Detach();
        }
        else
        {
            if (!keptNames)
            {
                keptNames.emplace();
                for (size_t k = 0; k < managed.GetCount(); ++k)
                {
                    if (const Core::Object* kept = managed.GetObject(k))
                        keptNames->emplace(managed.GetName(k).c_str(), kept->GetClassName());
                }
            }
            if (!keptNames->count({handed.GetName(i).c_str(), object->GetClassName()}))
                taken.push_back(i);
            else
                object->Detach();
        }
    }
    for (const size_t i : taken)
        managed.Add(handed.GetObject(i), handed.GetName(i));
    handed.ReleaseAll();
}

Game::KeptByName Game::KeptByTheGameByName(uint32_t generation) const
{
    KeptByName found;
    for (size_t i = 0; i < managed.GetCount(); ++i)
    {
        auto* kept = dynamic_cast<GameObject*>(managed.GetObject(i));
        if (kept && kept->TakesPartsIn(generation) && !kept->HasLeftTheWorld())
            found[{managed.GetName(i).c_str(), kept->GetClassName()}].push_back(kept);
    }
    return found;
}

std::vector<GameObject*> Game::FileObjectsStandingFor(const GameObject& copy, Core::Object& place,
                                                      const StagedSave& staged,
                                                      const std::unordered_set<uint32_t>& sources) const
{
    // An object of the file: read from it (not a copy a script made).
    auto ofTheFile = [&](const GameObject* object)
    {
        return object && object != &copy && object->WasMadeIn(staged.generation) &&
               !ReadCopies::IsCopy(*object) && !object->HasLeftTheWorld() &&
               std::strcmp(object->GetClassName(), copy.GetClassName()) == 0 &&
               object->GetName() == copy.GetName();
    };
    std::vector<GameObject*> found;
    if (auto* layer = dynamic_cast<Layer*>(&place))
    {
        // One of the running level's layers stands for the file's of its
        // place (a script found it through the game).
        const Level* running = currentLevel.Get();
        if (running && running->GetLayer(layer->GetIndex()) == layer)
            layer = staged.level ? staged.level->GetLayer(layer->GetIndex()) : nullptr;
        if (!layer)
            return found;
        std::vector<GameObject*> named;
        layer->GetGameObjectsByName(copy.GetName(), named);
        // Not an object the scripts copied (a template), nor the file's of
        // the id of a running one they copied.
        for (GameObject* object : named)
        {
            if (ofTheFile(object) && !sources.count(object->GetID()))
                found.push_back(object);
        }
        return found;
    }
    auto* support = dynamic_cast<GameObject*>(&place);
    if (!support)
        return found;
    if (!support->WasMadeIn(staged.generation))
    {
        // An object of the running game stands for the file's object of
        // its id and name.
        const GameObject* running = support;
        support = nullptr;
        std::vector<GameObject*> objects;
        if (staged.level)
            staged.level->GetEveryGameObject(objects);
        for (GameObject* object : objects)
        {
            if (object->GetID() == running->GetID() && object->GetName() == running->GetName() &&
                !ReadCopies::IsCopy(*object))
                support = object;
        }
        if (!support)
            return found;
    }
    for (GameObject* mounted : support->GetMounts())
    {
        if (ofTheFile(mounted))
            found.push_back(mounted);
    }
    return found;
}

void Game::StandFileObjectsForCopies(StagedSave& staged)
{
    // A copy a script put into a layer or on a support, where the file has
    // an object of its own of that class and name, is that object made
    // again (the file's adds and links take the place of the script's); so
    // is one handed to the game under the name of an object it keeps. Which
    // one: what the file says (see RunFates); where it says nothing, see
    // ReadCopyMatches.
    const std::unordered_set<uint32_t> sources = staged.copies->GetSourceIds();
    using Candidates = ReadCopyMatches::Candidates;
    // Copies of one class and name put in one place share their candidates.
    std::map<std::tuple<const Core::Object*, std::string, std::string>, std::shared_ptr<Candidates>> shared;
    auto candidatesAt = [&](const Core::Object* place, const GameObject& copy, const Core::String& name,
                            const std::function<std::vector<GameObject*>()>& find)
    {
        std::shared_ptr<Candidates>& found = shared[{place, name.c_str(), copy.GetClassName()}];
        if (!found)
        {
            found = std::make_shared<Candidates>();
            for (GameObject* object : find())
            {
                if (!staged.fates.IsStanding(*object))
                    found->Add(object);
            }
        }
        return found;
    };
    std::vector<ReadCopyMatches::Claim> claims;
    std::unordered_map<const GameObject*, size_t> claimed;
    // The objects the game keeps bear ids of their own: those it handed
    // over of a run are matched apart from its others.
    constexpr uint64_t kToTheGame = uint64_t(1) << 63;
    auto claim = [&](GameObject& copy, const std::shared_ptr<Candidates>& found, uint64_t kind)
    {
        const auto [entry, added] = claimed.emplace(&copy, claims.size());
        if (added)
        {
            ReadCopyMatches::Claim next;
            next.copy = &copy;
            next.madeId = copy.GetID();
            // One no script copied is a run of its own.
            next.run = kind | ((uint64_t(1) << 32) + claims.size());
            if (const ReadCopies::Copy* noted = staged.copies->Find(copy))
            {
                next.madeId = noted->madeId;
                next.run = kind | noted->run;
            }
            next.candidates = found;
            claims.push_back(next);
            return;
        }
        // Put in two places: it may stand for an object of either.
        ReadCopyMatches::Claim& both = claims[entry->second];
        auto merged = std::make_shared<Candidates>(*both.candidates);
        for (GameObject* object : found->objects)
            merged->Add(object);
        both.candidates = merged;
    };
    for (const ReadCopies::Placement& placed : staged.copies->GetPlacements())
    {
        // One that went meanwhile is no more among the copies.
        if (!staged.copies->IsOfACopy(placed) || staged.fates.IsDecided(*placed.copy))
            continue;
        GameObject& copy = *placed.copy;
        claim(copy,
              candidatesAt(placed.place.Get(), copy, copy.GetName(),
                           [&] { return FileObjectsStandingFor(copy, *placed.place, staged, sources); }),
              0);
    }
    // The objects the game keeps by name and class, gathered once.
    std::optional<KeptByName> kept;
    for (size_t i = 0; i < managedWhileReading.GetCount(); ++i)
    {
        auto* object = dynamic_cast<GameObject*>(managedWhileReading.GetObject(i));
        if (!object || !object->WasMadeIn(CurrentEngineGeneration()) || staged.fates.IsDecided(*object))
            continue;
        const Core::String& name = managedWhileReading.GetName(i);
        claim(*object,
              candidatesAt(this, *object, name,
                           [&]
                           {
                               if (!kept)
                                   kept = KeptByTheGameByName(staged.runningGeneration);
                               const auto named = kept->find({name.c_str(), object->GetClassName()});
                               return named == kept->end() ? std::vector<GameObject*>() : named->second;
                           }),
              kToTheGame);
    }
    if (claims.empty())
        return;
    const std::unordered_map<const GameObject*, GameObject*> matched =
        ReadCopyMatches::Match(claims, IdsInUse(staged), staged.idCounter);
    for (const ReadCopyMatches::Claim& next : claims)
    {
        const auto match = matched.find(next.copy);
        if (match == matched.end())
            continue;
        // The game's own stands for it once the file is taken.
        if (!match->second->WasMadeIn(staged.generation))
        {
            staged.standingForKept[next.copy] = match->second;
            continue;
        }
        // What the scripts hold of it names the file's object, which a
        // script's hold keeps; it ends (the scripts' values may have been
        // all that held it).
        const Core::Pointer<GameObject> copy = next.copy;
        staged.values->Redirect(copy.Get(), match->second);
        ConstructorRuns::TakePlace(*match->second, *copy);
        copy->Detach();
        ReadCopies::Forget(*copy);
    }
}

std::unordered_map<uint32_t, const GameObject*> Game::IdsInUse(const StagedSave& staged) const
{
    // The file's objects (riders at any depth) and the game's, but the
    // copies the read's scripts made.
    std::vector<GameObject*> objects;
    if (staged.level)
        staged.level->GetEveryGameObject(objects);
    std::unordered_set<const GameObject*> seen(objects.begin(), objects.end());
    for (size_t i = 0; i < objects.size(); ++i)
    {
        for (GameObject* mounted : objects[i]->GetMounts())
        {
            if (seen.insert(mounted).second)
                objects.push_back(mounted);
        }
    }
    for (size_t i = 0; i < managed.GetCount(); ++i)
    {
        if (auto* kept = dynamic_cast<GameObject*>(managed.GetObject(i)))
            objects.push_back(kept);
    }
    std::unordered_map<uint32_t, const GameObject*> ids;
    for (const GameObject* object : objects)
    {
        if (!ReadCopies::IsCopy(*object))
            ids.emplace(object->GetID(), object);
    }
    return ids;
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
        staged.fates.Read(file);
        // The parts it gives the objects the game keeps are theirs alone.
        if (!file.HasFailed() &&
            !staged.fates.GivesTheKeptPartsOfTheirOwn(*collisionEngine, *staged.physics,
                                                      staged.recordParts->GetCollisionObjects(),
                                                      staged.recordParts->GetBodies()))
            file.SetFailed();
        takeBacks.TakeBackAll();
        if (!file.HasFailed())
        {
            staged.fates.StandCopiesForTheirObjects(file, *staged.values);
            staged.fates.NoteKeptStanding(managed);
            StandFileObjectsForCopies(staged);
        }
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
    // A handle carries the number of its collision layer, and the engine
    // finds a layer by its place: in a world whose layers carry other
    // numbers (a damaged one) the objects the read's scripts make would
    // hold handles of no collision object.
    if (!file.HasFailed() && !collisionEngine->LayersStandAtTheirNumbers())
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
    // The objects the game keeps take the parts the file gives them (see
    // RunFates), and those with parts in the running engines that it does
    // not list take none; a file that lists none gives those the parts it
    // carries under their numbers.
    std::vector<RunFates::Rejoining> rejoining = staged.fates.GetRejoining();
    std::unordered_set<const GameObject*> listed;
    for (const RunFates::Rejoining& next : rejoining)
        listed.insert(next.object.Get());
    for (size_t i = 0; i < managed.GetCount(); ++i)
    {
        auto* kept = dynamic_cast<GameObject*>(managed.GetObject(i));
        if (!kept || kept->HasLeftTheWorld() || !kept->TakesPartsIn(CurrentEngineGeneration()) ||
            listed.count(kept))
            continue;
        if (staged.fates.IsCarried())
            rejoining.push_back({kept, 0, 0});
        else
            rejoining.push_back({kept, kept->GetCollisionId(), kept->GetPhysicsId()});
    }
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
    for (const RunFates::Rejoining& kept : rejoining)
        RejoinTheGamesObject(*kept.object, kept.collisionHandle, kept.bodyId);
    RemovePartsOfNoObject(staged.recordShapes, staged.recordBodies);
}

} // namespace Zemira
