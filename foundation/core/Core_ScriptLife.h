#pragma once

#include <cstdint>

#include "foundation/core/Core_Base.h"

namespace Core
{
// Whether an engine record that scripts name still exists. One block is
// shared by the record (through its ScriptLifetime, Core_ScriptLifetime.h)
// and by every script value naming the record; the record ends it when it is
// freed, and the block itself goes when the last of them lets go. Counts are
// plain integers: scripts run on the main thread only.
class ScriptLife : public Base
{
public:
    explicit ScriptLife(const char* what) : what(what) {}
    ScriptLife(const ScriptLife&) = delete;
    ScriptLife& operator=(const ScriptLife&) = delete;

    bool IsAlive() const { return alive; }
    // What the record is, for the error of a word called on it once it is
    // gone ("collision object").
    const char* What() const { return what; }

    void AddReference() { ++references; }
    // Drops one reference; frees the block when none is left.
    void Release();
    // The record is gone: every value naming it holds nothing from now on.
    void End() { alive = false; }

private:
    ~ScriptLife() = default;

    const char* what;
    uint32_t references = 0;
    bool alive = true;
};
} // namespace Core
