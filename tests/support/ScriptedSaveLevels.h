#pragma once

// Scripts of ordinary scripted levels, whose saves the save-game tests damage
// byte by byte and the save-game fuzz target starts from. Each runs on a
// level of one layer holding a "template" (a collision circle and a body), a
// "holder" and a "player". As a save game is read each runs again and makes
// its copies anew: in its layer, on a support, handed to the game or to its
// holder, kept in its tables and globals.

namespace Test::ScriptedSaveLevels
{
struct Script
{
    const char* file;
    const char* text;
};

// A level script: two doors, copies of the template, kept in a table and
// put into the layer; a key handed to the game.
inline constexpr Script kDoors{"doors_in_a_table.lua", R"lua(
function Constructor()
  local template = self:GetGameObjectsByName("template")[1]
  doors = {}
  for i = 1, 2 do
    doors[i] = template:Clone()
    doors[i]:SetName("door")
    doors[i]:SetPosition(20 * i, -10)
    self:GetLayer(0):AddGameObject(doors[i])
  end
  key = template:Clone()
  key:SetName("key")
  key:SetPosition(-20, 30)
  Game:AddManagedObject(key, "key")
end
)lua"};

// The holder's script: a spawner that makes a prototype enemy of the
// template it finds through the game (the running level's, as a save game
// is read) and keeps it in a global, puts two copies of it into that
// level's layer, keeps them in a table, and hands over a guard.
inline constexpr Script kSpawner{"spawner_of_enemies.lua", R"lua(
function Constructor()
  local level = Game:GetCurrentLevel()
  prototype = level:GetGameObjectsByName("template")[1]:Clone()
  prototype:SetName("enemy")
  enemies = {}
  for i = 1, 2 do
    enemies[i] = prototype:Clone()
    enemies[i]:SetPosition(-15 * i, 20)
    level:GetLayer(0):AddGameObject(enemies[i])
  end
  guard = prototype:Clone()
  guard:SetName("guard")
  self:AddManagedObject(guard, "guard")
end
)lua"};

// A level script: the holder is a lift carrying two riders, copies of the
// template kept in a table; the player carries a passenger kept in a global.
inline constexpr Script kLift{"lift_with_riders.lua", R"lua(
function Constructor()
  local template = self:GetGameObjectsByName("template")[1]
  local lift = self:GetGameObjectsByName("holder")[1]
  riders = {}
  for i = 1, 2 do
    riders[i] = template:Clone()
    riders[i]:SetName("rider")
    riders[i]:SetPosition(10 * i - 15, -30)
    lift:Mount(riders[i])
  end
  passenger = template:Clone()
  passenger:SetName("passenger")
  self:GetGameObjectsByName("player")[1]:Mount(passenger)
end
)lua"};

inline constexpr Script kAll[] = {kDoors, kSpawner, kLift};
} // namespace Test::ScriptedSaveLevels
