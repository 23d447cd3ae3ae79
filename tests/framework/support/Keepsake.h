#pragma once

// An engine object whose record is one number, counted while it lives: what
// tests hand to scripted holders as a managed object.

#include <cstdint>
#include <lua.hpp>

#include "foundation/core/Core_File.h"
#include "foundation/core/Core_Object.h"

namespace FrameworkTest
{
class Keepsake : public Core::Object
{
public:
    Keepsake() { ++alive; }
    ~Keepsake() override { --alive; }
    void Save(Core::File& file) override { file.WriteUInt32(value); }
    void Load(Core::File& file) override { value = file.ReadUInt32(); }
    uint32_t value = 0;
    static inline int alive = 0;
};

// A script word: pushes a new keepsake.
inline int NewKeepsake(lua_State* state)
{
    (new (__FILE__, __LINE__) Keepsake())->PushToLua(state);
    return 1;
}
} // namespace FrameworkTest
