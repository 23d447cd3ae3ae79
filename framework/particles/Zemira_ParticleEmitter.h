#pragma once

#include <cstdint>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_String.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"
#include "framework/objects/Zemira_ManagedObjects.h"

class LuaScript;

namespace Zemira
{
// Decides where a new particle starts and which way it leaves. A particle
// system asks its emitter once for every particle it emits and calls Update
// once per system update. This class answers from its script: the hooks
// "GetPositionAndDirection" (dt; a point and a vector back) and "Update"
// (dt); the shapes derived from it answer from their geometry and draw their
// randomness from the framework's generator.
//
// The script is a file under the game's scripts folder, run by RunScript
// (which makes the emitter its global "self" and calls "Constructor"); a
// clone of an emitter with a constructed script starts its own from the
// source's compiled one, with copies of the source's managed objects, and
// calls its "OnClone" with the source. Without a constructed script the
// answer leaves the caller's position and direction as they were.
class ParticleEmitter : public Core::Object
{
public:
    ParticleEmitter() = default;
    // Lets go of the managed objects and the script.
    ~ParticleEmitter() override;

    void* GetScriptEngine() override;
    void PushToLua(lua_State* state) override { PushToScriptAs(state, "ParticleEmitter"); }
    // A new emitter of the same class and shape with the script name and
    // flags, and (when the source's script is constructed) a script of its own.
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
    LuaScript* GetScript() const { return ownScript; }
    // Whether the emitter's save record carries the records of what its
    // script handed over.
    bool CarriesHandedOverRecords() const;
    void RunScript();
    // Held (by a counted reference) until the emitter goes.
    void AddManagedObject(Core::Object* object, const Core::String& globalName);
    const ManagedObjects& GetManagedObjects() const { return managed; }

protected:
    ParticleEmitter(const ParticleEmitter& source);
    // The clone of every class: the copy constructor, then the script.
    template <class T> static Core::Object* CloneOf(const T& source)
    {
        T* copy = new (__FILE__, __LINE__) T(source);
        copy->TakeScriptFrom(source);
        return copy;
    }

private:
    void TakeScriptFrom(const ParticleEmitter& source);
    // The script made when missing, "self", started and constructed.
    void StartScript();

    ManagedObjects managed{this};
    uint8_t scriptCloned = 0;
    uint8_t scriptEnabled = 0;
    LuaScript* sourceScript = nullptr;
    LuaScript* ownScript = nullptr;
    Core::String scriptName;
    uint8_t scriptConstructed = 0;
};
} // namespace Zemira
