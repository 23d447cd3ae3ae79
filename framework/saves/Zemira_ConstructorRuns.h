#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/Core_String.h"
#include "foundation/math/Math_Point2D.h"
#include "framework/saves/Zemira_ReadCopies.h"

namespace Core
{
class Object;
}

namespace Zemira
{
class GameObject;

// The game objects a holder's script made as it started and ran its
// "Constructor" (the holder a level, a game object or a particle emitter),
// in the order it made them. A save carries what became of each (see
// MadeObjectsRecord), so that the objects the same "Constructor" makes again
// as the save is read stand for the objects they stand for, exactly.
struct ConstructorRun
{
    // What each object made was as the run ended: the name the run gave it,
    // its class and where the run left it (empty names and 0, 0 for one gone
    // by then). A run that makes its objects again makes them so again,
    // whatever became of them since.
    struct MadeAs
    {
        Core::String name;
        std::string className;
        Math::Point2D position;
    };

    // Null where the object is gone.
    std::vector<GameObject*> made;
    // As many as `made` once the run has ended.
    std::vector<MadeAs> madeAs;
};

// The run that made a game object, and the object's place among what it
// made; none for an object no run made. Each object has one.
class MadeInRun
{
public:
    MadeInRun() = default;
    MadeInRun(const MadeInRun&) = delete;
    MadeInRun& operator=(const MadeInRun&) = delete;
    // The run no longer has the object.
    ~MadeInRun() { Leave(); }

    const ConstructorRun* GetRun() const { return run.get(); }
    uint32_t GetPlace() const { return place; }

private:
    friend class ConstructorRuns;
    void Leave();

    std::shared_ptr<ConstructorRun> run;
    uint32_t place = 0;
};

class ConstructorRuns
{
public:
    // While a holder's script starts and runs its "Constructor": the game
    // objects made meanwhile, by the runs it starts in turn too (those of a
    // holder it made and started), are this run's, which becomes the
    // holder's last (a run inside another is part of the outer one). As a
    // save game is read, the run is one of the read's too (see ReadCopies).
    class Scope
    {
    public:
        explicit Scope(const Core::Object& holder);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadCopies::Run readRun;
    };

    // Every game object, as it is made: the run going on (if any) made it.
    static void NoteMade(GameObject& object);
    // The holder ends: its last run names it no more.
    static void HolderEnds(const Core::Object* holder);
    // The holder's last run, or null.
    static const ConstructorRun* LastRunOf(const Core::Object* holder);
    // Every holder that has a last run, with it.
    static void
    ForEachLastRun(const std::function<void(const Core::Object& holder, const ConstructorRun& run)>& visit);
    // `object` takes the place `copy` has in its run (the copy has none
    // then; the object leaves any it had): a copy a read's script made
    // stands for the object.
    static void TakePlace(GameObject& object, GameObject& copy);
    // As a save is read: the holder's last run becomes `run`, what the save
    // says its run made when it first ran (each object it names takes its
    // place in it and leaves any it had), so that a save written after the
    // read says of it what the save read said.
    static void ReplaceLastRun(const Core::Object& holder, ConstructorRun run);
    // `object` takes the place in the holder's last run, where the run names
    // no object (it leaves any place it had).
    static void TakeEmptyPlace(const Core::Object& holder, size_t place, GameObject& object);

private:
    // The object's place in the run becomes `place` (it leaves any it had).
    static void PlaceIn(const std::shared_ptr<ConstructorRun>& run, size_t place, GameObject& object);
};
} // namespace Zemira
