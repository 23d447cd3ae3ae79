/*
 * Supplies the base behaviour of counted objects: default virtuals for subclasses to override,
 * deletion on the last release, and a factory registered as "Object".
 */
#include "foundation/core/Core_Object.h"

#include "foundation/core/Core_ClassRegistry.h"
#include "foundation/core/Core_ScriptObject.h"

namespace Core
{
void* Object::GetScriptEngine()
{
    return nullptr;
}

void Object::PushToLua(lua_State* state)
{
    PushToScriptAs(state, "Object");
}

void Object::PushToScriptAs(lua_State* state, const char* scriptClassName)
{
    PushCountedToScript(state, this, scriptClassName);
}

Object* Object::Clone() const
{
    // The copy starts at count 0, whatever this object's count is.
    return new (__FILE__, __LINE__) Object(*this);
}

void Object::Save(File&) {}

void Object::Load(File&) {}

const char* Object::GetClassName() const
{
    return "Object";
}

uint32_t Object::GetSize() const
{
    return sizeof(Object);
}

// Needs a matching AddReference: from a fresh count of 0 this goes to -1 and deletes nothing.
void Object::Release()
{
    if (--referenceCount == 0)
        delete this;
}

namespace
{
Object* CreateObject()
{
    return new (__FILE__, __LINE__) Object();
}
} // namespace

void RegisterClasses()
{
    ClassRegistry::Register("Object", &CreateObject);
}
} // namespace Core
