#pragma once

#include <cstdint>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_String.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"
#include "framework/Zemira_ManagedObjects.h"

class LuaScript;

namespace Zemira
{
// Decides where a new particle starts and which way it leaves. A particle
// system asks its emitter once for every particle it emits and calls Update
// once per system update. This class answers from its script; the shapes
// derived from it answer from their geometry and draw their randomness from
// the framework's generator.
//
// Without a started script (the script bridge's issue gives emitters one) the
// answer leaves the caller's position and direction as they were.
class ParticleEmitter : public Core::Object
{
public:
    ParticleEmitter() = default;
    // Deletes the managed objects.
    ~ParticleEmitter() override;

    void* GetScriptEngine() override;
    // A new emitter of the same class and shape with the script name and
    // flags, no managed objects and no script of its own.
    Core::Object* Clone() const override;
    // The script state, then (in the shapes) the shape's fields.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zemira::ParticleEmitter"; }
    uint32_t GetSize() const override { return sizeof(ParticleEmitter); }

    // dt is the system's step; the shapes ignore it.
    virtual void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction);
    virtual void Update(float dt);

    void SetScriptName(const Core::String& value) { scriptName = value; }
    const Core::String& GetScriptName() const { return scriptName; }
    bool IsScriptConstructed() const { return scriptConstructed != 0; }
    bool IsScriptEnabled() const { return scriptEnabled != 0; }
    bool IsScriptCloned() const { return scriptCloned != 0; }

protected:
    ParticleEmitter(const ParticleEmitter& source);

private:
    ManagedObjects managed;
    uint8_t scriptCloned = 0;
    uint8_t scriptEnabled = 0;
    LuaScript* sourceScript = nullptr;
    LuaScript* ownScript = nullptr;
    Core::String scriptName;
    uint8_t scriptConstructed = 0;
};
} // namespace Zemira
