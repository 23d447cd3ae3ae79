#pragma once

#include <array>
#include <cstdint>

#include "framework/loop/Zemira_LevelFactory.h"
#include "game/content/The_Varnok_CollisionActors.h"
#include "game/content/The_Varnok_LevelContent.h"

namespace Collision2D
{
class CollisionActor;
}

namespace Zemira
{
class Camera;
class GameObject;
class JukeBox;
class Layer;
class Level;
class Viewport;
} // namespace Zemira

// The game's five levels, built from the tables of LevelContent:
// 0 "level1" (the play level), 1 "menu", 2 "gameOver", 3 "Tutorial" and
// 4 "intro". Every CreateLevel first builds the 42 collision actors afresh
// and registers them with the game, so actor slot i is entry i of the game's
// collision assets (the game frees the previous set when it switches).
//
// The references kept here do not count: the game owns the levels and the
// actors, a level its layers, viewports and jukebox, a layer its objects.
class MyLevelFactory : public Zemira::LevelFactory
{
public:
    static constexpr uint32_t kLevelCount = 5;
    // Every object the tables build has a reference slot of its own.
    static constexpr uint32_t kObjectReferenceCount = 73;

    MyLevelFactory();
    ~MyLevelFactory() override;

    uint32_t GetLevelCount() override { return kLevelCount; }
    // The actors, then the level of that index; null (after the actors) for
    // an index of 5 or more, and without a game.
    Zemira::Level* CreateLevel(uint32_t index) override;
    void OnLevelCreated(uint32_t) override {}
    // Every object, camera, viewport, layer, jukebox and level reference
    // null; the actor slots keep theirs.
    void ClearObjects() override;
    // "level1", "menu", "gameOver", "Tutorial", "intro", compared exactly.
    bool GetLevelIndex(const Core::String& name, uint32_t* index) override;

    // What the builds left here, for the game's tests and tools.
    Collision2D::CollisionActor* GetCollisionActor(uint32_t slot) const;
    Zemira::GameObject* GetObjectReference(uint32_t slot) const;
    Zemira::Camera* GetCamera(uint32_t level) const;
    Zemira::Viewport* GetViewport() const { return viewport; }
    Zemira::Layer* GetLayer(uint32_t number) const;
    Zemira::JukeBox* GetJukeBox(uint32_t level) const;
    Zemira::Level* GetLevel(uint32_t level) const;
    // The first reference slot of a level's objects.
    static uint32_t GetFirstObjectReference(uint32_t level);

private:
    void BuildCollisionActors();
    Zemira::JukeBox* BuildJukeBox(const LevelContent::JukeBoxRow& row);
    Zemira::Level* BuildLevel(uint32_t index);
    Zemira::Layer* MakeLayer(float zOrder, const LevelContent::LayerGrid& grid, const Core::String& name,
                             bool transformed);
    void BuildLayer(uint32_t level, uint32_t number, LevelContent::LayerRows rows, uint32_t& reference);
    void LoadLayerCollisions(uint32_t level, uint32_t number);
    Zemira::GameObject* FindObjectReference(uint32_t level, const char* name) const;

    // One builder per kind of row; each adds its object to the layer being built.
    Zemira::GameObject* BuildObject(const LevelContent::SpriteRow& row, bool hudLayer);
    Zemira::GameObject* BuildObject(const LevelContent::TextRow& row, bool hudLayer);
    Zemira::GameObject* BuildObject(const LevelContent::SoundRow& row, bool hudLayer);
    Zemira::GameObject* BuildObject(const LevelContent::ParticleRow& row, bool hudLayer);
    // Collision bodies and rigid bodies are made except on a connected client.
    bool IsCollisionAllowed() const;

    std::array<Collision2D::CollisionActor*, CollisionActors::kSlotCount> collisionActors{};
    std::array<Zemira::Camera*, kLevelCount> cameras{};
    Zemira::Viewport* viewport = nullptr;
    std::array<Zemira::Layer*, LevelContent::kLayerCount> layers{};
    // The play level's and the menu's.
    std::array<Zemira::JukeBox*, 2> jukeBoxes{};
    std::array<Zemira::Level*, kLevelCount> levels{};
    std::array<Zemira::GameObject*, kObjectReferenceCount> objectReferences{};
    // The layer the object builders add to.
    Zemira::Layer* buildLayer = nullptr;
};
