#include "framework/saves/Zemira_RunFates.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

#include "collision/Collision_Engine.h"
#include "collision/Collision_MainCollisionObject.h"
#include "foundation/core/Core_CountedScriptValues.h"
#include "foundation/core/Core_File.h"
#include "framework/objects/Zemira_EngineAccess.h"
#include "framework/objects/Zemira_GameObject.h"
#include "framework/objects/Zemira_ManagedObjects.h"
#include "framework/saves/Zemira_ConstructorRuns.h"
#include "framework/saves/Zemira_ReadCopies.h"
#include "physics/Physics_PhysicsEngine.h"

namespace Zemira
{
namespace
{
using Fate = MadeObjectsRecord::Fate;

// Destroyed, or out of the world: a save gives it back as nothing live.
bool HasEnded(const GameObject& object)
{
    return object.HasLeftTheWorld() || object.IsDestroyRequested();
}

bool OfOneClass(const Core::Object& a, const Core::Object& b)
{
    return std::strcmp(a.GetClassName(), b.GetClassName()) == 0;
}

MadeObjectsRecord::Made Fated(Fate fate, uint32_t place)
{
    MadeObjectsRecord::Made made;
    made.fate = fate;
    made.place = place;
    return made;
}

// What became of an object a run made, for the save written to `file`.
MadeObjectsRecord::Made FateOf(const GameObject* object, const Core::File& file,
                               const std::unordered_map<const Core::Object*, uint32_t>& keptAt)
{
    if (!object)
        return Fated(Fate::Ended, 0);
    if (const uint32_t place = file.GetTablePlace(object); place != 0)
        return Fated(Fate::OfTheSave, place);
    if (HasEnded(*object))
        return Fated(Fate::Ended, 0);
    if (const auto kept = keptAt.find(object); kept != keptAt.end())
        return Fated(Fate::KeptByTheGame, kept->second);
    return Fated(Fate::KeptByScripts, 0);
}
} // namespace

void RunFates::Write(Core::File& file, const ManagedObjects& kept)
{
    MadeObjectsRecord record;
    // Each object the game keeps at its first place.
    std::unordered_map<const Core::Object*, uint32_t> keptAt;
    for (size_t i = kept.GetCount(); i-- > 0;)
        keptAt[kept.GetObject(i)] = static_cast<uint32_t>(i);
    ConstructorRuns::ForEachLastRun(
        [&](const Core::Object& holder, const ConstructorRun& run)
        {
            const uint32_t holderPlace = file.GetTablePlace(&holder);
            if (holderPlace == 0 || run.made.empty())
                return;
            MadeObjectsRecord::Run written{holderPlace, {}};
            for (size_t i = 0; i < run.made.size(); ++i)
            {
                const GameObject* object = run.made[i];
                MadeObjectsRecord::Made made = FateOf(object, file, keptAt);
                // (Saves are taken between frames: every run has ended.)
                if (i < run.madeAs.size())
                {
                    made.name = run.madeAs[i].name;
                    made.className = run.madeAs[i].className.c_str();
                    made.position = run.madeAs[i].position;
                }
                written.made.push_back(std::move(made));
            }
            record.runs.push_back(std::move(written));
        });
    std::sort(record.runs.begin(), record.runs.end(),
              [](const MadeObjectsRecord::Run& a, const MadeObjectsRecord::Run& b)
              { return a.holderPlace < b.holderPlace; });
    for (size_t i = 0; i < kept.GetCount(); ++i)
    {
        const auto* object = dynamic_cast<const GameObject*>(kept.GetObject(i));
        if (!object || HasEnded(*object))
            continue;
        // Its parts, when they are in the worlds the save writes.
        const bool inTheSave = object->TakesPartsIn(CurrentEngineGeneration());
        record.kept.push_back({static_cast<uint32_t>(i), kept.GetName(i), object->GetClassName(),
                               inTheSave ? object->GetCollisionId() : 0,
                               inTheSave ? object->GetPhysicsId() : 0});
    }
    if (!record.IsEmpty())
        record.Write(file);
}

void RunFates::Read(Core::File& file)
{
    if (file.HasFailed() || !MadeObjectsRecord::Follows(file))
        return;
    MadeObjectsRecord record;
    record.Read(file);
    if (file.HasFailed())
        return;
    carried = true;
    pairedBy = record.version == 1   ? MadeObjectPairs::By::Order
               : record.version == 2 ? MadeObjectPairs::By::NameAndClass
                                     : MadeObjectPairs::By::NameClassAndPlace;
    const bool byName = pairedBy != MadeObjectPairs::By::Order;
    for (const MadeObjectsRecord::Run& run : record.runs)
    {
        const Core::Object* holder = file.GetObjectAtPlace(run.holderPlace);
        if (!holder)
        {
            file.SetFailed();
            return;
        }
        HolderRun read{holder, {}, {}};
        for (const MadeObjectsRecord::Made& next : run.made)
        {
            Made resolved{next.fate, nullptr, next.place};
            if (next.fate == Fate::OfTheSave)
            {
                resolved.object = dynamic_cast<GameObject*>(file.GetObjectAtPlace(next.place));
                // The object the save holds there is of the class its run
                // made.
                if (!resolved.object ||
                    (byName && next.className != Core::String(resolved.object->GetClassName())))
                {
                    file.SetFailed();
                    return;
                }
            }
            read.made.push_back(resolved);
            read.madeAs.push_back({next.name, next.className.c_str(), next.position});
        }
        byHolder.push_back(std::move(read));
    }
    kept = std::move(record.kept);
}

bool RunFates::GivesTheKeptPartsOfTheirOwn(const Collision2D::CollisionEngine& collision,
                                           const Physics2D::PhysicsEngine& physics,
                                           const std::unordered_set<uint32_t>& namedShapes,
                                           const std::unordered_set<uint32_t>& namedBodies) const
{
    // By the parts themselves: two handles may name one collision object.
    std::unordered_set<const Collision2D::MainCollisionObject*> shapesNamed;
    for (const uint32_t handle : namedShapes)
        shapesNamed.insert(collision.GetCollisionObject(handle));
    std::unordered_set<const Collision2D::MainCollisionObject*> shapes;
    std::unordered_set<uint32_t> bodies;
    for (const MadeObjectsRecord::Kept& saved : kept)
    {
        if (saved.collisionHandle != 0)
        {
            const Collision2D::MainCollisionObject* shape =
                collision.GetCollisionObject(saved.collisionHandle);
            if (!shape || shape->GetOwner() || shapesNamed.count(shape) || !shapes.insert(shape).second)
                return false;
        }
        if (saved.bodyId != 0)
        {
            // (No body of the save's world names its object yet.)
            if (!physics.GetRigidBody(saved.bodyId) || namedBodies.count(saved.bodyId) ||
                !bodies.insert(saved.bodyId).second)
                return false;
        }
    }
    return true;
}

const RunFates::Made RunFates::kStandsForNone{};

void RunFates::StandCopiesForTheirObjects(const Core::File& file, Core::CountedScriptValues& values)
{
    const bool byName = pairedBy != MadeObjectPairs::By::Order;
    for (const HolderRun& saved : byHolder)
    {
        const ConstructorRun* run = ConstructorRuns::LastRunOf(saved.holder);
        if (!run)
            continue;
        std::vector<bool> ended;
        for (const Made& made : saved.made)
            ended.push_back(made.fate == Fate::Ended);
        const std::vector<size_t> paired = MadeObjectPairs::Pair(saved.madeAs, run->madeAs, pairedBy, ended);
        // Standing for an object changes the run's list.
        const std::vector<GameObject*> made(run->made.begin(), run->made.end());
        // The copy that stays in the place of each saved object kept.
        std::vector<GameObject*> keptAs(saved.made.size(), nullptr);
        for (size_t i = 0; i < made.size(); ++i)
        {
            const Core::Pointer<GameObject> copy = made[i];
            if (!copy)
                continue;
            // One the file's records were read into (handed over to a
            // holder) is an object of the save itself.
            if (file.GetTablePlace(copy.Get()) != 0)
            {
                decided.insert(copy.Get());
                continue;
            }
            const size_t pair = i < paired.size() ? paired[i] : MadeObjectPairs::kNone;
            // A record of version 1 says nothing of the copies its run made
            // beyond its own.
            if (pair == MadeObjectPairs::kNone && !byName)
                continue;
            // A copy the run made no such object for stands for none: it
            // ends, as one whose object had ended.
            const Made& fate = pair == MadeObjectPairs::kNone ? kStandsForNone : saved.made[pair];
            if (fate.fate == Fate::OfTheSave)
            {
                if (!OfOneClass(*fate.object, *copy))
                    continue;
                // What the scripts hold of the copy names the save's object,
                // which takes its place in the run; it ends.
                values.Redirect(copy.Get(), fate.object);
                ConstructorRuns::TakePlace(*fate.object, *copy);
                standing.insert(fate.object);
                copy->Detach();
                ReadCopies::Forget(*copy);
            }
            else if (fate.fate == Fate::Ended)
            {
                copy->Detach();
                ReadCopies::Forget(*copy);
            }
            else
            {
                if (fate.fate == Fate::KeptByTheGame)
                    keptCopies[fate.place] = copy;
                keptAs[pair] = copy.Get();
            }
            decided.insert(copy.Get());
        }
        if (pairedBy == MadeObjectPairs::By::NameClassAndPlace)
            StandTheSavedRun(saved, keptAs);
    }
}

void RunFates::StandTheSavedRun(const HolderRun& saved, const std::vector<GameObject*>& keptAs)
{
    // Each object the save's run made is where its run made it: the save's
    // object, or the copy that stays in its place (one the game keeps takes
    // it from there as the read is accepted); those that ended are gone.
    // (The other copies the run made again have ended, or are objects of
    // the save itself, read from it.)
    ConstructorRun run;
    run.madeAs = saved.madeAs;
    run.made.assign(saved.made.size(), nullptr);
    for (size_t k = 0; k < saved.made.size(); ++k)
    {
        run.made[k] = saved.made[k].fate == Fate::OfTheSave ? saved.made[k].object : keptAs[k];
        if (!run.made[k] && saved.made[k].fate == Fate::KeptByTheGame)
            keptUnmade[saved.made[k].place] = {saved.holder, k};
    }
    ConstructorRuns::ReplaceLastRun(*saved.holder, std::move(run));
}

GameObject* RunFates::KeptAt(const MadeObjectsRecord::Kept& saved, const ManagedObjects& list)
{
    GameObject* object = nullptr;
    if (saved.place < list.GetCount() && list.GetName(saved.place) == saved.name)
        object = dynamic_cast<GameObject*>(list.GetObject(saved.place));
    if (object && (HasEnded(*object) || saved.className != Core::String(object->GetClassName())))
        object = nullptr;
    return object;
}

void RunFates::NoteKeptStanding(const ManagedObjects& list)
{
    for (const MadeObjectsRecord::Kept& saved : kept)
    {
        if (!keptCopies.count(saved.place))
            continue;
        if (GameObject* object = KeptAt(saved, list))
            standing.insert(object);
    }
}

void RunFates::KeepWhatTheGameKept(ManagedObjects& list, Core::CountedScriptValues& values)
{
    for (const MadeObjectsRecord::Kept& saved : kept)
    {
        GameObject* object = KeptAt(saved, list);
        const auto made = keptCopies.find(saved.place);
        const Core::Pointer<GameObject> copy = made == keptCopies.end() ? nullptr : made->second;
        if (object)
        {
            rejoining.push_back({object, saved.collisionHandle, saved.bodyId});
            // One nothing was made again for takes its place in the run
            // that made it.
            if (const auto unmade = keptUnmade.find(saved.place); unmade != keptUnmade.end())
                ConstructorRuns::TakeEmptyPlace(*unmade->second.first, unmade->second.second, *object);
            if (!copy || copy.Get() == object)
                continue;
            if (!OfOneClass(*copy, *object))
            {
                copy->Detach();
                continue;
            }
            // What the scripts hold of the copy names the kept object.
            values.Redirect(copy.Get(), object);
            ConstructorRuns::TakePlace(*object, *copy);
            copy->Detach();
            continue;
        }
        // A game that keeps no such object (another game, or one whose
        // object ended since) keeps the copy, with the parts saved.
        if (!copy || copy->HasLeftTheWorld())
            continue;
        if (saved.className != Core::String(copy->GetClassName()))
        {
            copy->Detach();
            continue;
        }
        copy->LetGoOfEngineParts();
        ReadCopies::Forget(*copy);
        // Where the game that wrote the save kept it, when the list holds
        // nothing there yet: so a later load of the same save finds it at its
        // place, not another object of its name, and a save of this game says
        // what that one said. (A place past the farthest is taken for damage:
        // the copy goes at the end. However many copies a read's scripts
        // make, the list takes that many empty places at most.)
        if (saved.place <= kFarthestPlaceKept)
        {
            while (list.GetCount() < saved.place)
                list.Add(nullptr, Core::String());
        }
        list.Add(copy.Get(), saved.name);
        rejoining.push_back({copy, saved.collisionHandle, saved.bodyId});
    }
}
} // namespace Zemira
