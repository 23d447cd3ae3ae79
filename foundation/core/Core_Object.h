#pragma once

#include <cstdint>

#include "foundation/core/Core_Base.h"

struct lua_State;

namespace Core
{
class File;

// Reference-counted engine object. Counts are plain integers: an object is
// counted by one thread at a time. Objects start at count 0.
class Object : public Base
{
public:
    Object() = default;
    Object(const Object&) : referenceCount(0) {}
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Virtual operations in the engine's fixed order.
    virtual void* GetScriptEngine();
    // Pushes a counted userdata under the class's script class name ("Object"
    // here); a class with a script table of its own overrides this with one
    // line: PushToScriptAs(state, "ItsName") (see Core_ScriptObject.h).
    virtual void PushToLua(lua_State* state);
    virtual Object* Clone() const;
    virtual void Save(File& file);
    virtual void Load(File& file);
    virtual const char* GetClassName() const;
    virtual uint32_t GetSize() const;

    void AddReference() { ++referenceCount; }
    // Drops one reference; deletes the object when the count reaches 0.
    void Release();
    int32_t GetReferenceCount() const { return referenceCount; }

protected:
    void PushToScriptAs(lua_State* state, const char* scriptClassName);

private:
    // A stream keeps the objects of a load alive while it reads them, and
    // hands them over at their own count when the load succeeds.
    friend class File;
    void ReleaseKeepingAlive() { --referenceCount; }

    int32_t referenceCount = 0;
};
} // namespace Core
