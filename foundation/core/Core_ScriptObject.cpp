#include "foundation/core/Core_ScriptObject.h"

#include <lua.hpp>

#include "foundation/core/Core_CountedScriptValues.h"
#include "foundation/core/Core_Object.h"

namespace Core
{
namespace
{
// Lua aligns userdata for doubles and pointers.
constexpr size_t kUserdataAlignment = 8;

size_t ValueOffset()
{
    return (sizeof(ScriptUserdata) + kUserdataAlignment - 1) / kUserdataAlignment * kUserdataAlignment;
}

// Leaves the class's metatable (or the "Object" one) on the stack; false, with
// nothing left, when neither exists.
bool PushMetatable(lua_State* state, const char* className)
{
    lua_getfield(state, LUA_REGISTRYINDEX, className);
    if (lua_istable(state, -1))
        return true;
    lua_pop(state, 1);
    lua_getfield(state, LUA_REGISTRYINDEX, "Object");
    if (lua_istable(state, -1))
        return true;
    lua_pop(state, 1);
    return false;
}

// A userdata of total size with an empty block and the metatable set; null
// (nil pushed) without a metatable.
ScriptUserdata* PushBlock(lua_State* state, size_t size, const char* className)
{
    if (!PushMetatable(state, className))
    {
        lua_pushnil(state);
        return nullptr;
    }
    auto* block = static_cast<ScriptUserdata*>(lua_newuserdata(state, size));
    block->marker = kScriptUserdataMarker;
    block->className = className;
    block->address = nullptr;
    block->counted = nullptr;
    block->destroyValue = nullptr;
    block->life = nullptr;
    lua_insert(state, -2);
    lua_setmetatable(state, -2);
    return block;
}

// The block with the life's reference handed to it; a block that was not
// made lets the reference go again. (A memory error raised by the userdata's
// allocation keeps that one count: the life block is then never freed.)
ScriptUserdata* PushBlockWithLife(lua_State* state, size_t size, const char* className, ScriptLife* life)
{
    if (life)
        life->AddReference();
    ScriptUserdata* block = PushBlock(state, size, className);
    if (block)
        block->life = life;
    else if (life)
        life->Release();
    return block;
}
} // namespace

void PushCountedToScript(lua_State* state, Object* object, const char* className)
{
    ScriptUserdata* block = PushBlock(state, sizeof(ScriptUserdata), className);
    if (!block || !object)
        return;
    object->AddReference();
    block->counted = object;
    block->address = object;
    CountedScriptValues::NotePushed(block);
}

void PushRecordToScript(lua_State* state, void* record, const char* className, ScriptLife* life)
{
    if (ScriptUserdata* block = PushBlockWithLife(state, sizeof(ScriptUserdata), className, life))
        block->address = record;
}

void PushRecordToScript(lua_State* state, void* record, const char* className, ScriptLifetime& lifetime)
{
    PushRecordToScript(state, record, className, lifetime.Get());
}

void* PushScriptValueRoom(lua_State* state, size_t size, size_t alignment, const char* className,
                          ScriptLife* life)
{
    if (alignment > kUserdataAlignment)
        return nullptr; // never built: no engine value needs more
    ScriptUserdata* block = PushBlockWithLife(state, ValueOffset() + size, className, life);
    return block ? reinterpret_cast<char*>(block) + ValueOffset() : nullptr;
}

void AdoptScriptValue(lua_State* state, void* room, void (*destroyValue)(void*))
{
    auto* block = static_cast<ScriptUserdata*>(lua_touserdata(state, -1));
    block->address = room;
    block->destroyValue = destroyValue;
}

ScriptUserdata* ToScriptUserdata(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TUSERDATA || lua_objlen(state, index) < sizeof(ScriptUserdata))
        return nullptr;
    auto* block = static_cast<ScriptUserdata*>(lua_touserdata(state, index));
    return block->marker == kScriptUserdataMarker ? block : nullptr;
}

int CollectScriptUserdata(lua_State* state)
{
    ScriptUserdata* block = ToScriptUserdata(state, 1);
    if (!block)
        return 0;
    if (block->counted)
        CountedScriptValues::NoteCollected(block);
    void (*destroy)(void*) = block->destroyValue;
    Object* counted = block->counted;
    void* address = block->address;
    ScriptLife* life = block->life;
    block->destroyValue = nullptr;
    block->counted = nullptr;
    block->address = nullptr;
    block->life = nullptr;
    if (destroy)
        destroy(address);
    if (counted)
        counted->Release();
    if (life)
        life->Release();
    return 0;
}
} // namespace Core
