#pragma once

// Scripted holders for the fuzz targets that read saved records: the shared
// script state, a holder script in the game's scripts folder, and the two
// makers it calls. Every object that starts that script (a game object, a
// level, a particle emitter) hands over a keepsake whose record is one number
// (a copy of the holder copies it) and two plain game objects, the second
// riding on the first, whose records follow the holder's (the seeds also
// mount the first on an object of the record: mount links among records with
// and without headers). Where the game is a global of the scripts ("Game"),
// it also does what a game's scripts do as they start: it looks an object up
// in the current level and spawns one into the level's first layer; the
// object named "fuzz holder" keeps a copy of the one it found in a global,
// puts another into that layer and hands the game a third (copies the read's
// scripts make stand for the file's objects and the game's), and keeps a
// copy of itself and a copy of that copy (as a file is read, copies that
// await the body the file's physics world brings); every other holder (the
// level) makes the current level's first viewport draw through a copy of its
// camera. (What it hands over does not depend on the current level: a save
// must load into whichever game the target runs.) With
// FUZZ_WRITE_SCRIPTED_SEED naming a file, a target writes a seed of its own
// there: a record that holds such a holder.

#include <lua.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/core/Core_File.h"
#include "foundation/core/Core_Object.h"
#include "foundation/pal/PAL_FileSystem.h"
#include "framework/objects/Zemira_GameObject.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Script_State.h"

namespace FuzzScriptedHolders
{
constexpr const char* kScript = "fuzz_holder.lua";

class Keepsake : public Core::Object
{
public:
    Core::Object* Clone() const override
    {
        auto* copy = new (__FILE__, __LINE__) Keepsake();
        copy->value = value;
        return copy;
    }
    void Save(Core::File& file) override { file.WriteUInt32(value); }
    void Load(Core::File& file) override { value = file.ReadUInt32(); }
    uint32_t value = 5;
};

inline int NewKeepsake(lua_State* state)
{
    (new (__FILE__, __LINE__) Keepsake())->PushToLua(state);
    return 1;
}

inline int NewObject(lua_State* state)
{
    (new (__FILE__, __LINE__) Zemira::GameObject())->PushToLua(state);
    return 1;
}

// The shared state with the two makers; false when it cannot be made (the
// records then load without scripts).
inline bool OpenState()
{
    lua_State* state =
        Script::CreateSharedState(Script::kBaseLibrary | Script::kTableLibrary | Script::kMathLibrary);
    if (!state)
        return false;
    lua_register(state, "NewFuzzKeepsake", &NewKeepsake);
    lua_register(state, "NewFuzzObject", &NewObject);
    return true;
}

// The script (written once per process) and the shared state (made anew
// after EndInput closed it).
inline bool Start()
{
    static const bool written = []
    {
        const std::filesystem::path folder =
            std::filesystem::path(PAL::GetExecutableDirectory()) / "Resources" / "Scripts";
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        std::ofstream(folder / kScript, std::ios::binary | std::ios::trunc) << R"lua(
function Constructor()
  kept = NewFuzzKeepsake() self:AddManagedObject(kept, "kept")
  held = NewFuzzObject() self:AddManagedObject(held, "held")
  rider = NewFuzzObject() self:AddManagedObject(rider, "rider")
  held:Mount(rider)
  local level = Game and Game:GetCurrentLevel()
  if level and level:GetLayer(0) then
    local found = level:GetGameObjectsByName("fuzz holder")
    spawned = NewFuzzObject()
    spawned:SetName("fuzz spawn " .. #found)
    level:GetLayer(0):AddGameObject(spawned)
    if self:GetName() == "fuzz holder" then
      if found[1] then
        hidden = found[1]:Clone()
        placed = found[1]:Clone()
        placed:SetName("fuzz placed")
        level:GetLayer(0):AddGameObject(placed)
        given = found[1]:Clone()
        given:SetName("fuzz given")
        Game:AddManagedObject(given, "fuzz given")
      end
      echo = self:Clone()
      echoes = echo:Clone()
    else
      local viewport = level:GetViewport(0)
      local camera = viewport and viewport:GetCamera()
      if camera then
        eye = camera:Clone()
        viewport:SetCamera(eye)
      end
    end
  end
end
function Save() saves = (saves or 0) + 1 end
function Load() loads = (loads or 0) + 1 end
)lua";
        return true;
    }();
    (void)written;
    return GetSharedScriptState() || OpenState();
}

// After an input of a target whose loaded objects are left to themselves: a
// holder is held by its own script (its "self") until it ends, which nothing
// there asks for, so now and then the state closes, which ends every script
// and lets go of what they held.
inline void EndInput()
{
    static unsigned inputs = 0;
    if (++inputs % 256 == 0 && GetSharedScriptState())
        Script::CloseSharedState();
}

// The first game object the holder's script handed over.
inline Zemira::GameObject* HeldObject(const Zemira::ManagedObjects& held)
{
    return held.GetCount() > 1 ? dynamic_cast<Zemira::GameObject*>(held.GetObject(1)) : nullptr;
}

// The holder's keepsake, given a value of its own, as play would.
inline void ChangeKeepsake(const Core::Object* keepsake, uint32_t value)
{
    if (auto* kept = dynamic_cast<Keepsake*>(const_cast<Core::Object*>(keepsake)))
        kept->value = value;
}

inline void WriteSeedIfAsked(const std::vector<uint8_t>& bytes)
{
    if (const char* path = std::getenv("FUZZ_WRITE_SCRIPTED_SEED"))
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Start, then (once, when asked) the seed `seed` makes.
template <class Seed> void StartWithSeed(Seed seed)
{
    if (!Start())
        return;
    static const bool seeded = [&seed]
    {
        if (std::getenv("FUZZ_WRITE_SCRIPTED_SEED"))
            WriteSeedIfAsked(seed());
        return true;
    }();
    (void)seeded;
}
} // namespace FuzzScriptedHolders
