/*
 * Keeps track of which game objects were made during a holder's run, and in which place. The
 * outermost Scope opens a run, NoteMade appends objects to it, and the end of the Scope records
 * what each one was. A run and its objects point at each other: made[place] names the object, and
 * the object's tag holds the run and that place, so both sides must change together.
 */
#include "framework/saves/Zemira_ConstructorRuns.h"

#include <unordered_map>

#include "framework/objects/Zemira_GameObject.h"

namespace Zemira
{
namespace
{
// Each holder's last run.
std::unordered_map<const Core::Object*, std::shared_ptr<ConstructorRun>>& LastRuns()
{
    // Never deleted, so it can still be used by objects that end during program exit.
    static auto* runs = new std::unordered_map<const Core::Object*, std::shared_ptr<ConstructorRun>>();
    return *runs;
}

// The outermost run going on, and how deep runs nest now.
std::shared_ptr<ConstructorRun>& CurrentRun()
{
    static auto* current = new std::shared_ptr<ConstructorRun>();
    return *current;
}
uint32_t depth = 0;
} // namespace

void ConstructorRuns::PlaceIn(const std::shared_ptr<ConstructorRun>& run, size_t place, GameObject& object)
{
    MadeInRun& tag = object.GetMadeInRun();
    // Leaving first clears the old slot, so an object never stands in two places. The place must
    // already exist in the run.
    tag.Leave();
    tag.run = run;
    tag.place = static_cast<uint32_t>(place);
    run->made[place] = &object;
}

void MadeInRun::Leave()
{
    if (run && place < run->made.size())
        run->made[place] = nullptr;
    run.reset();
    place = 0;
}

ConstructorRuns::Scope::Scope(const Core::Object& holder)
{
    if (depth++ != 0)
        return;
    auto run = std::make_shared<ConstructorRun>();
    // Registered at the start, so LastRunOf finds the run while its madeAs is still empty.
    LastRuns()[&holder] = run;
    CurrentRun() = std::move(run);
}

ConstructorRuns::Scope::~Scope()
{
    if (--depth != 0)
        return;
    ConstructorRun& run = *CurrentRun();
    // One entry for each slot, empty ones too, so madeAs[i] always describes made[i].
    for (const GameObject* object : run.made)
    {
        if (object)
            run.madeAs.push_back({object->GetName(), object->GetClassName(), object->GetPosition()});
        else
            run.madeAs.emplace_back();
    }
    CurrentRun().reset();
}

void ConstructorRuns::NoteMade(GameObject& object)
{
    const std::shared_ptr<ConstructorRun>& run = CurrentRun();
    if (!run)
        return;
    MadeInRun& tag = object.GetMadeInRun();
    tag.Leave();
    tag.run = run;
    // The size before the append is the new index: the first object gets 0.
    tag.place = static_cast<uint32_t>(run->made.size());
    run->made.push_back(&object);
}

void ConstructorRuns::HolderEnds(const Core::Object* holder)
{
    // Tags still holding the run keep it alive.
    LastRuns().erase(holder);
}

const ConstructorRun* ConstructorRuns::LastRunOf(const Core::Object* holder)
{
    const auto found = LastRuns().find(holder);
    return found == LastRuns().end() ? nullptr : found->second.get();
}

void ConstructorRuns::ForEachLastRun(
    const std::function<void(const Core::Object& holder, const ConstructorRun& run)>& visit)
{
    // The visitor must not add or remove last runs, as this walks the live map.
    for (const auto& [holder, run] : LastRuns())
        visit(*holder, *run);
}

void ConstructorRuns::TakePlace(GameObject& object, GameObject& copy)
{
    MadeInRun& from = copy.GetMadeInRun();
    MadeInRun& to = object.GetMadeInRun();
    if (&from == &to || !from.run)
        return;
    to.Leave();
    // The move empties the copy's tag, so the copy's end does not clear the slot.
    to.run = std::move(from.run);
    to.place = from.place;
    from.place = 0;
    to.run->made[to.place] = &object;
}

void ConstructorRuns::ReplaceLastRun(const Core::Object& holder, ConstructorRun run)
{
    auto replaced = std::make_shared<ConstructorRun>(std::move(run));
    // Missing descriptions become empty ones, and extra ones are cut.
    replaced->madeAs.resize(replaced->made.size());
    for (size_t place = 0; place < replaced->made.size(); ++place)
    {
        // (Named twice, an object keeps the later place.)
        if (GameObject* object = replaced->made[place])
            PlaceIn(replaced, place, *object);
    }
    LastRuns()[&holder] = std::move(replaced);
}

void ConstructorRuns::TakeEmptyPlace(const Core::Object& holder, size_t place, GameObject& object)
{
    const auto found = LastRuns().find(&holder);
    // The bounds are tested before the slot is read; an occupied place is left alone.
    if (found == LastRuns().end() || place >= found->second->made.size() || found->second->made[place])
        return;
    PlaceIn(found->second, place, object);
}
} // namespace Zemira
