#pragma once

#include <unordered_map>
#include <unordered_set>

namespace Core
{
class Object;
struct ScriptUserdata;

// The counted values (script userdata holding an object) pushed to scripts
// while a log is open, and not collected since: whatever a script holds of
// an object pushed meanwhile (a global, a local, a table field, an upvalue)
// can then be made to hold another object of its class in its place. The
// framework opens one while a save game is read, whose scripts may make an
// object again that the file carries already.
class CountedScriptValues
{
public:
    // Logs from now on (the log made last logs).
    CountedScriptValues();
    ~CountedScriptValues();
    CountedScriptValues(const CountedScriptValues&) = delete;
    CountedScriptValues& operator=(const CountedScriptValues&) = delete;

    // Called by the pushes and the values' finaliser.
    static void NotePushed(ScriptUserdata* block);
    static void NoteCollected(ScriptUserdata* block);

    // Every logged value that holds `from` holds `to` instead, with a
    // reference of its own (the one to `from` is let go of).
    void Redirect(Object* from, Object* to);

private:
    // The logged values by the object each holds (a redirect moves them), so
    // that one object's are found without a walk over every value: a read
    // redirects the values of each copy it makes, of thousands at times.
    std::unordered_map<Object*, std::unordered_set<ScriptUserdata*>> byObject;
    CountedScriptValues* previous;

    // The log no longer holds the value (logged under `held`).
    void Forget(ScriptUserdata* block, Object* held);
};
} // namespace Core
