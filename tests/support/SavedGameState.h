#pragma once

// The whole state of a running game, to tell whether anything of it changed.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "collision/Collision_Engine.h"
#include "collision/Collision_MainCollisionObject.h"
#include "foundation/core/Core_MemoryFile.h"
#include "framework/loop/Zemira_Game.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"
#include "render/scene/Engine_SceneGraph.h"

namespace Test
{
// The game's save, as bytes.
inline std::string SaveGameBytes(Zemira::Game& game)
{
    Core::MemoryFile file;
    game.Save(file);
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
}

// Loads a save from bytes; true when the game took it.
inline bool LoadSaveGameBytes(Zemira::Game& game, const std::string& bytes)
{
    Core::MemoryFile file(reinterpret_cast<const uint8_t*>(bytes.data()),
                          static_cast<uint32_t>(bytes.size()));
    game.Load(file);
    return !file.HasFailed();
}

// The nodes under a group, at any depth, in drawing order: each by its
// address, whether it shows, and what it carries.
inline void AppendSceneNodes(const Engine::Group& group, std::string& state)
{
    for (const Core::Pointer<Engine::Node>& node : group.GetChildren())
    {
        state +=
            " " + std::to_string(reinterpret_cast<uintptr_t>(node.Get())) + (node->GetVisible() ? "" : "h");
        if (const auto* inner = dynamic_cast<const Engine::Group*>(node.Get()))
        {
            state += "(";
            AppendSceneNodes(*inner, state);
            state += ")";
        }
    }
}

// The game as a save writes it (the collision world with every static shape
// and collision object, the level with every object's handle, body id and
// pose, the HUD, the physics world with every body), then the ties of bodies
// and collision objects to their objects, which no save holds, and the scene
// graph the game draws.
inline std::string WholeGameState(Zemira::Game& game)
{
    Core::MemoryFile file;
    game.Save(file);
    std::string state(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
    std::vector<Zemira::GameObject*> objects;
    game.GetCurrentLevel()->GetGameObjects(objects);
    for (Zemira::GameObject* object : objects)
    {
        const Physics2D::RigidBody* body = game.GetPhysicsEngine()->GetRigidBody(object->GetPhysicsId());
        const auto* shape = game.GetCollisionEngine()->GetCollisionObject(object->GetCollisionId());
        state += std::string("|") + object->GetName().c_str() + (body ? " body" : "") +
                 (body && body->GetData() == object ? " tied" : "") + (shape ? " shape" : "") +
                 (shape && shape->GetOwner() == object ? " owned" : "");
    }
    // The scene graph the game draws: every node, at any depth, in order.
    state += "|scene";
    AppendSceneNodes(*game.GetSceneGraph(), state);
    return state;
}

// Where two states part, for a readable failure: the sizes, the offset and
// the bytes about it in both (printable ones as they are, others in hex).
inline std::string FirstStateDifference(const std::string& actual, const std::string& expected)
{
    const auto parted = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const size_t at = static_cast<size_t>(parted.first - actual.begin());
    auto around = [at](const std::string& state)
    {
        std::string shown;
        const size_t from = at > 24 ? at - 24 : 0;
        for (size_t i = from; i < state.size() && i < at + 24; ++i)
        {
            const auto byte = static_cast<unsigned char>(state[i]);
            if (byte >= 32 && byte < 127)
                shown += static_cast<char>(byte);
            else
                shown +=
                    "\\x" + std::string(1, "0123456789abcdef"[byte >> 4]) + "0123456789abcdef"[byte & 15];
        }
        return shown;
    };
    return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size()) +
           ", first difference at byte " + std::to_string(at) + ": [" + around(actual) + "] and [" +
           around(expected) + "]";
}
} // namespace Test
